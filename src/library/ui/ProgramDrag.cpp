/*
 * Carries a program drag from the controller to the platform. exec packs the live drag's tag as
 * mime data, draws the picture from the drag buffer and hands both to the current runner; the
 * receiving list recognises the data by its type and can read the tag back.
 */
#include "library/ui/ProgramDrag.h"

#include "library/drag_Class_Prg.h"
#include "library/ui/LibraryRows.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

namespace ProgramDrag {

namespace {

constexpr int kWidth = 160;

class PlatformRunner : public Runner
{
public:
    bool run(QWidget *source, QMimeData *data, const QImage &picture) override
    {
        auto *drag = new QDrag(source);
        drag->setMimeData(data);
        drag->setPixmap(QPixmap::fromImage(picture));
        // Returns after the drop or a cancel; the result is ignored, as both count as over.
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        return true;
    }
};

PlatformRunner g_platform;
Runner *g_runner = &g_platform;

} // namespace

bool isProgramDrag(const QMimeData *data)
{
    return data && data->hasFormat(QString::fromLatin1(MimeType));
}

QString tagOf(const QMimeData *data)
{
    return isProgramDrag(data) ? QString::fromUtf8(data->data(QString::fromLatin1(MimeType))) : QString();
}

QMimeData *makeMimeData(const QString &tag)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(MimeType), tag.toUtf8());
    return data;
}

QImage get_DragPicture()
{
    const QList<QVL_PROGRAM> &buffer = Miscellenous::DRAG_P().D_RAG();
    if (buffer.isEmpty())
        return LibraryRows::twoLinePicture(kWidth, QString(), QString());
    // Programs A, B and C give "A" above "... C"; a single one leaves the second line empty.
    return LibraryRows::twoLinePicture(kWidth, buffer.first().trimName(),
                                       buffer.size() == 1 ? QString() : QStringLiteral("... ") + buffer.last().trimName());
}

void setRunner(Runner *runner)
{
    g_runner = runner ? runner : &g_platform;
}

void exec(QWidget *source)
{
    drag_Class_Prg &c = Miscellenous::DRAG_P();
    if (!c.isLive())
        return;
    // A false return skips dragEnded, so the controller is not told that its drag is over.
    if (g_runner->run(source, makeMimeData(c.tag()), get_DragPicture()))
        c.dragEnded();
}

} // namespace ProgramDrag
