#pragma once
// Program drags between the lists: the tag travels in a private data type (foreign text never
// passes for a program drag), the picture is drawn from the controller's buffer, and the
// platform drag runs through one small runner that tests replace (offscreen a platform drag
// returns at once without delivering any event).
#include <QImage>
#include <QString>

class QMimeData;
class QWidget;

namespace ProgramDrag {

inline constexpr char MimeType[] = "application/x-rir5-program-drag";
bool isProgramDrag(const QMimeData *data);
QString tagOf(const QMimeData *data);
QMimeData *makeMimeData(const QString &tag);

// The controller's buffer as a 160 × 48 picture: the first program's name, and for several
// "... " and the last one's name below it.
QImage get_DragPicture();

class Runner
{
public:
    virtual ~Runner() = default;
    // Runs the drag (takes the data); true when the drag is over on return.
    virtual bool run(QWidget *source, QMimeData *data, const QImage &picture) = 0;
};
// nullptr restores the platform runner.
void setRunner(Runner *runner);

// Runs the drag that the controller has just started (it carries the controller's tag and
// picture); when the runner returns with the drag over, the controller's drag ends.
void exec(QWidget *source);

} // namespace ProgramDrag
