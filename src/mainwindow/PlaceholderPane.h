#pragma once
// A pane of the main window whose own content comes with a later part of the editor: it keeps
// its place in the window (the layout and the view switching move, show and hide it) and shows
// only its name on the edit background.
#include <QWidget>

class PlaceholderPane : public QWidget
{
    Q_OBJECT
public:
    PlaceholderPane(const QString &title, QWidget *parent);
    const QString &title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};
