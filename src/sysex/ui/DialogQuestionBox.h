#pragma once
// The question box of the running editor: questions in the MesQ dialog, notices in a plain
// message box with one OK button.
#include "core/QuestionBox.h"

class QWidget;

class DialogQuestionBox : public QuestionBox
{
public:
    explicit DialogQuestionBox(QWidget *parent = nullptr) : m_parent(parent) {}
    int ask(const QString &text, bool showCancel, bool showOk, bool showNo) override;
    void notify(const QString &text) override;

private:
    QWidget *m_parent;
};
