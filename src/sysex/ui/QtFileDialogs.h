#pragma once
// The platform's open and save dialogs behind the FileDialogs interface.
#include "sysex/FileDialogs.h"

class QWidget;

class QtFileDialogs : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    QString openFile(const QString &title, const QString &filter, const QString &suggestedName) override;
    QString saveFile(const QString &title, const QString &filter, const QString &suggestedName) override;

private:
    QWidget *m_parent;
};
