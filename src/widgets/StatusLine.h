#pragma once
// The status line of a window that runs something (a receive, a transmission, an update): what it
// does, and why it stopped. It always shows its whole text. A text wider than the line goes on
// further lines (broken at spaces; inside a word, such as a long path, only where that word alone
// is wider than the line), and the line grows downwards for them: what stands below it in its
// parent moves down by as much, and the parent (the window, or the pane the line sits in) grows by
// as much; a shorter text gives the room back. The place the line was given is the least it
// takes, so a text of one line is drawn there as any caption is; the first of more lines stands
// where the one line would. Each new text is handed whole to WidgetHooks::statusSaid (speech mode
// speaks it).
#include <QLabel>

class QTextLayout;

class StatusLine : public QLabel
{
    Q_OBJECT
public:
    // `place`: where the window puts the line, and its least height.
    StatusLine(const QString &text, const QRect &place, QWidget *parent);

    // Shows `text` whole and makes room for it (QLabel::setText, called on the line as a QLabel,
    // would not).
    void setText(const QString &text);
    // How much taller than its place the line is now.
    int grown() const { return height() - m_place.height(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Lays `layout` out on lines of the line's width; its height.
    qreal layOut(QTextLayout &layout) const;
    void makeRoom();

    QRect m_place;
};
