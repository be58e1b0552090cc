#include "sysex/ui/OpenNotices.h"

#include <QEventLoop>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

namespace OpenNotices {

namespace {

struct Open {
    QPointer<QMessageBox> box;
    QStringList said; // every telling's words, the first first
    int times = 1;
    QStringList more; // words that joined it (addTo)
};

// The boxes open now, the last opened last.
QList<Open> &openBoxes()
{
    static QList<Open> open;
    return open;
}

void forget(const QMessageBox *box)
{
    openBoxes().removeIf([box](const Open &o) { return o.box.isNull() || o.box == box; });
}

// The event's name: the words before the first ": " of its first sentence; empty when the words
// name none that way.
QString head(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1String(": "));
    if (colon <= 0)
        return {};
    const QString name = text.left(colon);
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1String(". ")))
        return {};
    return name;
}

void show(const Open &o)
{
    QString text = o.said.constLast();
    if (o.times > 1)
        text += QStringLiteral(" (%1 times)").arg(o.times);
    for (const QString &words : o.more)
        text += QLatin1Char(' ') + words;
    o.box->setText(text);
}

// Whether the words `a` and `b` tell the same event: the same words, or the same name.
bool sameEvent(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const QString name = head(a);
    return !name.isEmpty() && name == head(b);
}

// The last opened box open for a telling that `matches`; null when none is.
template <class Matches>
Open *lastOpen(Matches matches)
{
    QList<Open> &open = openBoxes();
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        Open &o = open[i];
        if (o.box.isNull())
            continue;
        for (const QString &said : o.said) {
            if (matches(said))
                return &o;
        }
    }
    return nullptr;
}

} // namespace

void opened(QMessageBox *box, const QString &text)
{
    forget(box);
    openBoxes().append(Open{box, {text}, 1, {}});
    // Answered, it says nothing more: the event told again opens a box of its own.
    QObject::connect(box, &QDialog::finished, box, [box] { forget(box); });
    QObject::connect(box, &QObject::destroyed, box, [box] { forget(box); });
}

bool joined(const QString &text)
{
    Open *o = lastOpen([&text](const QString &said) { return sameEvent(said, text); });
    if (o == nullptr)
        return false;
    if (o->said.constLast() != text)
        o->said.append(text);
    ++o->times;
    show(*o);
    // Waits for the answer as the box's opener does (its event loop goes on meanwhile).
    const QPointer<QMessageBox> box = o->box;
    QEventLoop answered;
    QObject::connect(box, &QDialog::finished, &answered, &QEventLoop::quit);
    QObject::connect(box, &QObject::destroyed, &answered, &QEventLoop::quit);
    answered.exec();
    return true;
}

bool addTo(const QString &said, const QString &more)
{
    Open *o = lastOpen([&said](const QString &s) { return s == said; });
    if (o == nullptr)
        return false;
    o->more.append(more);
    show(*o);
    return true;
}

} // namespace OpenNotices
