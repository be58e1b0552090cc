#include "AppWiring.h"

#include "BanksWiring.h"
#include "SpeechBankWiring.h"
#include "GeneratorWiring.h"
#include "GlobalsWiring.h"
#include "LibraryWiring.h"
#include "MainWindowWiring.h"
#include "MenusWiring.h"
#include "PatchmakerWiring.h"
#include "PerformanceWiring.h"
#include "PhantomWiring.h"
#include "PlaylistsWiring.h"
#include "PrefsWiring.h"
#include "SequencerWiring.h"
#include "SpeechWiring.h"
#include "TemplatesWiring.h"
#include "TransferWiring.h"

#include "core/Resources.h"
#include "core/Services.h"
#include "editor/Group_Module.h"
#include "editor/PanelWiring.h"
#include "mainwindow/EditX.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Module_MIDI.h"
#include "midi/ui/MidiUi.h"
#include "prefs/Preferences_Module.h"
#include "prefs/SettingsLinks.h"
#include "sysex/SysexHooks.h"
#include "sysex/ui/OpenNotices.h"
#include "sysex/ui/SysexUi.h"
#include "widgets/WidgetPictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <QApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QThreadPool>
#include <QMessageBox>

namespace AppWiring {

namespace {

constexpr int kWheelDirection = 1;
constexpr int kNoBankReception = -1;
constexpr int kStartVelocity = 100;
constexpr int kStartOctave = 36;

QWidget *dialogParent()
{
    return EditX::instance();
}

// The window a notice would stand over, other than the main window: the open modal one (a
// transfer window, whose stop line says the same loss), else the active window.
QWidget *windowInSight()
{
    QWidget *over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    return over && over != EditX::instance() && over->isVisible() ? over : nullptr;
}

// A notice over an open window stands beside it, never over it: the window's caption and its
// stop line (which may say the same thing) stay in sight while the notice waits for its answer.
// Open, it is listed (OpenNotices): the same event told again joins it (counted), and words that
// belong to what it says join it there (MidiHooks::addToNotice), instead of opening a box of their
// own.
class NoticeBox : public QMessageBox
{
public:
    NoticeBox(const QString &text, QWidget *over)
        : QMessageBox(QMessageBox::Information, QString(), text, QMessageBox::Ok, over ? over : dialogParent())
        , m_over(over)
    {
        OpenNotices::opened(this, text);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        // Sized and centred on the window first; then moved beside it.
        QMessageBox::showEvent(event);
        if (event->spontaneous() || !m_over || !m_over->isVisible())
            return;
        const QRect window = m_over->frameGeometry();
        // Until it is shown, a window's frame is not known: the frame of the one it stands by.
        const QMargins frame(m_over->geometry().left() - window.left(), m_over->geometry().top() - window.top(),
                             window.right() - m_over->geometry().right(), window.bottom() - m_over->geometry().bottom());
        const QSize size = this->size().grownBy(frame);
        const QScreen *screen = m_over->screen();
        const QRect room = screen ? screen->availableGeometry() : window.united(QRect(window.topLeft(), size));
        move(AppWiring::noticePlace(window, size, room));
    }

private:
    QPointer<QWidget> m_over;
};

void connectModelSteps()
{
    Services::setGroupGeometry = [] { Group_Module::set_Group_LTWH(); };
    Services::setStartDefaults = [] {
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = kWheelDirection;
        MIDI_Module::Receive_TYPE = kNoBankReception;
        Key_Piano_Module::MIDIVolume = kStartVelocity;
        Key_Piano_Module::octave = kStartOctave;
    };
    Services::readProgramSettings = [] { Preferences_Module::ReadWriteIni(QStringLiteral("R")); };
    Services::readViewSettings = [] { Preferences_Module::ReadWrite_PREF(true); };
    Services::writeProgramSettings = [] { return Preferences_Module::ReadWriteIni(QStringLiteral("W")).ok; };
    // The editor's zoom travels in the view settings (read at start, written at quit).
    SettingsLinks::values().ScaleEdit = &Group_Module::ScaleEdit;

    Services::askYesNo = [](const QString &text) {
        QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No, dialogParent());
        return box.exec() == QMessageBox::Yes;
    };
    Services::tellUser = [](const QString &text) {
        if (OpenNotices::joined(text))
            return;
        NoticeBox box(text, windowInSight());
        box.exec();
    };
    MidiHooks::addToNotice = [](const QString &said, const QString &more) { return OpenNotices::addTo(said, more); };
    Services::showMainWindow = [] {
        EditX::Window &w = EditX::EditX();
        w.show();
        // An open question (the quit's among them) stays in front of the window it blocks.
        if (QWidget *question = QApplication::activeModalWidget()) {
            question->raise();
            question->activateWindow();
            return;
        }
        w.raise();
        w.activateWindow();
    };
    // The bank-receive run tells the MIDI layer which kind of reception is going on.
    SysexHooks::receiveTypeChanged = [](qint64 type) { MIDI_Module::Receive_TYPE = int(type); };
}

} // namespace

QPoint noticePlace(const QRect &window, const QSize &notice, const QRect &screen)
{
    constexpr int Gap = 8;
    const auto clampX = [&](int x) { return std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - notice.width())); };
    const auto clampY = [&](int y) { return std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - notice.height())); };
    const int x = clampX(window.center().x() + 1 - notice.width() / 2);
    const int y = clampY(window.center().y() + 1 - notice.height() / 2);
    // Below the window, above it, to its right, to its left: the first with room on the screen.
    const QPoint places[] = {
        {x, window.bottom() + 1 + Gap},
        {x, window.top() - Gap - notice.height()},
        {window.right() + 1 + Gap, y},
        {window.left() - Gap - notice.width(), y},
    };
    for (const QPoint &place : places) {
        if (screen.contains(QRect(place, notice)))
            return place;
    }
    // No room beside it: of those places, kept on the screen, the one that covers least of it.
    QPoint best;
    qint64 least = -1;
    for (const QPoint &place : places) {
        const QPoint kept(clampX(place.x()), clampY(place.y()));
        const QRect covered = window.intersected(QRect(kept, notice));
        const qint64 area = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (least < 0 || area < least) {
            least = area;
            best = kept;
        }
    }
    return best;
}

void prepareHeap()
{
    constexpr std::size_t MiB = std::size_t(1) << 20;
    constexpr std::size_t LargePage = 2 * MiB;
    // Blocks up to 32 MB come from the heap (not a mapping each, made and unmapped again), and
    // the heap keeps up to 128 MB free at its top (the reserve below among it) before giving
    // memory back.
    mallopt(M_MMAP_THRESHOLD, int(32 * MiB));
    mallopt(M_TRIM_THRESHOLD, int(128 * MiB));
    // The next growth reserves 64 MB beyond what is asked; nothing of it is resident before use.
    mallopt(M_TOP_PAD, int(64 * MiB));
    auto *const before = static_cast<char *>(sbrk(0));
    // Kept by a volatile pointer: a block made and freed unused may otherwise be left out.
    void *volatile grow = std::malloc(8 * MiB);
    auto *const after = static_cast<char *>(sbrk(0));
    std::free(grow);
    // Later growth keeps a smaller reserve.
    mallopt(M_TOP_PAD, int(4 * MiB));
    if (before == reinterpret_cast<char *>(-1) || after == reinterpret_cast<char *>(-1) || after <= before)
        return; // the heap did not grow by the break (a mapping served it): nothing to advise
    const auto from = (reinterpret_cast<std::uintptr_t>(before) + LargePage - 1) & ~(LargePage - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(after) & ~(LargePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE); // only advice: may be refused
}

void startMidiClients()
{
    // The transport joins the application object as that is made (MidiTransport::whenApplicationMade).
    Module_MIDI::StartTransport();
}

void prepareInBackground()
{
    // The font database guards itself: the first text on the main thread waits for this fill
    // if it is still running, and finds the database filled.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

void connectAll()
{
    // The drawn controls take their pictures from the resource folder the core reads.
    WidgetPictures::setResourceProvider(&Resources::itemPicture);
    connectModelSteps();
    Module_MIDI::ConnectServices();
    MidiUi::ConnectServices();
    PanelWiring::install();
    SysexUi::install();
    MainWindowWiring::connect();
    GeneratorWiring::connect();
    PatchmakerWiring::connect();
    SequencerWiring::connect();
    TemplatesWiring::connect();
    MenusWiring::connect();
    LibraryWiring::connect();
    TransferWiring::connect();
    GlobalsWiring::connect();
    PerformanceWiring::connect();
    PrefsWiring::connect();
    SpeechWiring::connect();
    // Last: these add their part to hooks that the wiring above has set.
    BanksWiring::connect();
    PhantomWiring::connect();
    PlaylistsWiring::connect();
    SpeechBankWiring::connect();
}

} // namespace AppWiring
