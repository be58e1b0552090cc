#pragma once
// The push button of the keyboard-driven views. It has no behaviour of its own: its holder
// handles the focus arriving (GotFocus), a key pressed while it has the focus (keyDown, with
// the key text; true = handled) and the press (Action).
#include <QPushButton>
#include <functional>

class VButton_Class : public QPushButton
{
    Q_OBJECT
public:
    explicit VButton_Class(const QString &caption = QString(), QWidget *parent = nullptr);

    std::function<bool(const QString &key)> keyDown;

signals:
    void GotFocus();
    void Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};
