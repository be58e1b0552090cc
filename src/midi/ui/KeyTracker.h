#pragma once
// Stands in for asking whether a key is down: an application-wide filter that sees every key
// release of the note keys and hands it to Key_Play_Module, and releases every held key when
// the application loses the focus (a release that happens elsewhere never arrives).
#include <QObject>

class KeyTracker : public QObject
{
    Q_OBJECT
public:
    // Installs the one tracker on the application.
    static KeyTracker *install();

    explicit KeyTracker(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
