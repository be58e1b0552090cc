#pragma once
// One document file type: a display name and its extensions (each with its leading dot,
// ";"-separated), with the codes the platform may want. Its text form is a dialog filter.
#include <QString>
#include <QStringList>

class T5FileType
{
public:
    QString Name;
    QString Extensions;        // ".syx;.rir5_bank"
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = true;
    QString ConformsTo;

    QStringList extensionList() const;
    // "Raw Sysex Data (*.syx)"
    QString filter() const;
    // True when `path` ends in one of the extensions (letter case ignored).
    bool matches(const QString &path) const;

    // One filter text offering files of every given type: first all of them together, then each
    // one on its own ("A, B (*.a *.b);;A (*.a);;B (*.b)").
    static QString join(const QList<const T5FileType *> &types);
};
