/*
 * Runs the one Filter Templates window. Its buttons and menus append whole program records to the
 * filter store, or remove them, through the grid, and then call showStore so that the grid follows
 * the store. Send_Flt goes the other way, from the selected template into the edit program. The
 * store is global and outlives the window: Event_Open reads its file, and saveStoreAtQuit writes
 * it back only if that has happened.
 */
#include "templates/ui/Flt_Lib_Win.h"

#include "core/Declaration_Module.h"
#include "core/Extra_FunctionsModule.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateStoreFile.h"
#include "templates/ui/FltGridCont.h"
#include "widgets/QvLBut.h"
#include "widgets/OneWindow.h"

#include <QPalette>

namespace Flt_Lib_Win {

namespace {

Window *g_window = nullptr;
// Set when the store file is read and never taken back, so the quit still writes the store after
// the window has been destroyed.
bool g_opened = false;

const QColor Background(65, 65, 65);
constexpr int ButtonStyle = 202;
constexpr int FilterSection = 4;
constexpr int ProgramsPerBank = 16;
// Row of the first factory bank in RA5_PROG; the user banks offered here start at row 0.
constexpr int FactoryBankRow = 16;
constexpr int BanksOffered = 4;

// The row of buttons over the grid: "LOAD FROM..." wide enough for its caption with room at
// both ends, the short captions in narrower buttons.
//                       left top width height
const QRect AddRect(     104, 2,  70,  18);
const QRect LoadRect(    6,   2,  96,  18);
const QRect SaveRect(    248, 2,  76,  18);
const QRect EditRect(    176, 2,  70,  18);
const QRect GridRect(    6,   32, 321, 244);
const QRect SendRect(    339, 258, 63, 18);
const QRect AutoRect(    332, 3,  15,  15);

// LOAD FROM...: the file, then the first four user banks, then the first four factory banks.
enum LoadEntry { FromFile = 0, FirstUserBank = 2, FirstFactoryBank = 6 };
// EDIT.
enum EditEntry { Copy = 0, Paste = 1, Delete = 3, ClearAll = 5 };

Seq_Module::TemplateStore store()
{
    return Seq_Module::filterStore();
}

// A dark palette means the system shows dark mode: the window keeps the system's background.
bool darkMode(const QWidget *w)
{
    return w->palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

Window::Window(QWidget *parent)
    : TemplateWindow(parent)
{
    setWindowTitle(QStringLiteral("Filter Templates"));
    m_takesEveryKey = true;
    m_load = button(QStringLiteral("LOAD FROM..."), LoadRect, QStringLiteral("Load to Templates"));
    m_add = button(QStringLiteral("ADD"), AddRect, QStringLiteral("Add current Filter Settings"));
    m_edit = button(QStringLiteral("EDIT"), EditRect, QString());
    m_save = button(QStringLiteral("SAVE"), SaveRect, QStringLiteral("Save Templates"));
    placeControls(new FltGridCont(face()), GridRect, SendRect, AutoRect);

    connect(m_add, &QvLBut::Changed, this, &Window::ButAdd_Changed);
    connect(m_save, &QvLBut::Changed, this, &Window::ButSave_Changed);
    connect(m_load, &QvLBut::PopMenu, this, &Window::ButLoad_PopMenu);
    connect(m_edit, &QvLBut::PopMenu, this, &Window::ButEdit_PopMenu);
    // The order of these items must match LoadEntry, and the separator counts: 0 is the file, 1
    // the separator, 2 to 5 the user banks, 6 to 9 the factory banks.
    m_load->AddMenuItem(QStringLiteral("From File..."), false);
    m_load->AddMenuItem(QStringLiteral("-"), false);
    for (int n = 1; n <= BanksOffered; ++n)
        m_load->AddMenuItem(QStringLiteral("From User Bank%1").arg(n), false);
    for (int n = 1; n <= BanksOffered; ++n)
        m_load->AddMenuItem(QStringLiteral("From Factory Bank%1").arg(n), false);
    // The separators sit at 2 and 4, the numbers EditEntry leaves out.
    for (const char *entry : {"Copy", "Paste", "-", "Delete", "-", "Clear All"})
        m_edit->AddMenuItem(QString::fromLatin1(entry), false);

    resize(InitialWidth, InitialHeight);
}

Window::~Window()
{
    // Only the window that the pointer names may clear it.
    if (g_window == this)
        g_window = nullptr;
}

QvLBut *Window::button(const QString &caption, const QRect &r, const QString &tip)
{
    auto *b = new QvLBut(face());
    b->setGeometry(r);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    // Connected before open(), since an OpenMe emitted during that call would otherwise be missed.
    connect(b, &QvLBut::OpenMe, b, [b, caption] { b->SetMe(caption, QvLBut::CommandRaisesChanged, ButtonStyle); });
    b->open();
    return b;
}

FltGridCont *Window::FltGrid() const
{
    // The cast holds because the constructor gives placeControls a FltGridCont.
    return static_cast<FltGridCont *>(grid());
}

void Window::Event_Open()
{
    g_opened = true;
    PreLoad_Lib();
    grid()->showStore();
}

// ---- commands -----------------------------------------------------------------------------

void Window::ButAdd_Changed()
{
    // The whole edit program is stored, not just its filter section; the section is picked out
    // when the template is sent or copied.
    FltGrid()->FltTemp_Add(Declaration_Module::EVL_EDIT.Data());
    grid()->showStore();
}

void Window::addBank(int row)
{
    // Nothing is compared with the store, so loading the same bank twice appends its 16 programs
    // twice.
    for (int p = 0; p < ProgramsPerBank; ++p)
        FltGrid()->FltTemp_Add(Declaration_Module::RA5_PROG(row, p).Data());
}

void Window::ButLoad_PopMenu(int index)
{
    // Index 3, the second user bank, gives row 3 - 2 = 1; index 7, the second factory bank, gives
    // row 16 + 7 - 6 = 17. Any other index adds nothing.
    if (index == FromFile)
        Files_Module::F_LOAD(Files_Module::KindFltTemplates, QString(), 0, 0);
    else if (index >= FirstUserBank && index < FirstUserBank + BanksOffered)
        addBank(index - FirstUserBank);
    else if (index >= FirstFactoryBank && index < FirstFactoryBank + BanksOffered)
        addBank(FactoryBankRow + index - FirstFactoryBank);
    grid()->showStore();
}

void Window::ButSave_Changed()
{
    Files_Module::F_SAVE(Files_Module::KindFltTemplates, QString(), 0, QByteArray());
}

void Window::ButEdit_PopMenu(int index)
{
    using namespace Extra_FunctionsModule;
    switch (index) {
    case Copy:
        // has() refuses row -1 (no selection) and also a row left just past the end when the last
        // template was deleted.
        if (!gridShown() || !store().has(grid()->Row))
            return;
        Seq_Module::FLT_COL[grid()->Row].Copy_Fun_Group(FilterSection);
        break;
    case Paste:
        // Until a filter section has been copied the slot holds nothing to paste.
        if (!Copy_OK_GRP[FilterSection])
            return;
        // Pasting appends the slot's record as a new template; the selected one is not
        // overwritten.
        FltGrid()->FltTemp_Add(Copy_Group[FilterSection].Data());
        break;
    case Delete:
        // Acts on the selected row; without a valid one the store refuses and nothing changes.
        FltGrid()->FltTemp_Delete();
        break;
    case ClearAll:
        FltGrid()->FltTemp_Reset();
        break;
    default:
        return;
    }
    grid()->showStore();
}

void Window::Send_Flt()
{
    // The same test as for Copy: without a valid selection the edit program stays untouched.
    if (!gridShown() || !store().has(grid()->Row))
        return;
    Declaration_Module::EVL_EDIT.Paste_Fun_Group(Seq_Module::FLT_COL[grid()->Row].Data(), FilterSection, true,
                                                 true);
}

// ---- painting, store file -------------------------------------------------------------------

QColor Window::faceFill() const
{
    // A default QColor is invalid and stands for leaving the system's background in place.
    return darkMode(face()) ? QColor() : Background;
}

void Window::PreLoad_Lib()
{
    // The lambda runs only for contents of at least MinimumLoad bytes. The record count and damage
    // it returns decide whether a copy of the file is set aside.
    TemplateStoreFile::load(QString::fromLatin1(TemplateStoreFile::FilterStoreName),
                            [](const QByteArray &data) { return ZUV_FileL_Module::Load_Flt_Templates(data); });
}

// Static, so that the quit can build the container from the global store without a window.
QByteArray Window::PreSave_Lib()
{
    return ZUV_FileL_Module::Save_Flt_Templates();
}

// ---- the one window -------------------------------------------------------------------------

Window *Flt_Lib_Win()
{
    return OneWindow::make(g_window);
}

Window *existing()
{
    return g_window;
}

void ShowMe()
{
    OneWindow::bringForward(Flt_Lib_Win());
}

bool saveStoreAtQuit()
{
    // If the window was never opened, the file was never read, and writing now would replace the
    // user's templates with an empty store.
    if (!g_opened)
        return true;
    // Silent: the quit names a store it could not write, with the reason.
    return TemplateStoreFile::save(QString::fromLatin1(TemplateStoreFile::FilterStoreName), Window::PreSave_Lib(),
                                   false);
}

void addLoadedTemplate(const QByteArray &record)
{
    // The result is dropped, so a record that is not 4096 bytes long is passed over silently. The
    // grid is not refreshed here; ButLoad_PopMenu does that once after the load.
    Flt_Lib_Win()->FltGrid()->FltTemp_Add(record);
}

} // namespace Flt_Lib_Win
