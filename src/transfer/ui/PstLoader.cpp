// The bank loader window: construction and layout, the File menu and keys. Loading, choice,
// sending and the contents list are in PstLoaderActions.cpp.
#include "transfer/ui/PstLoader.h"
#include "transfer/ui/PstLoaderLayout.h"
#include "transfer/ui/BankWindowKit.h"

#include "core/Declaration_Module.h"
#include "menus/MenuPst.h"
#include "menus/ui/Menus.h"
#include "sysex/File_Manager.h"
#include "sysex/Files_Module.h"
#include "widgets/List_BoxClass.h"
#include "widgets/WindowKit.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>

namespace PstLoader {

namespace {

namespace L = PstLoaderLayout;
namespace K = BankWindowKit;

// Empties itself when the window is deleted on closing, so the next PstLoader() call builds a new
// one. It is assigned only after the constructor has finished; until then instance() returns null,
// and calling PstLoader() from within construction would start a second window.
QPointer<Window> g_loaderWindow;

} // namespace

Window &PstLoader()
{
    return BankWindow::single(g_loaderWindow);
}

Window *instance()
{
    return g_loaderWindow;
}

// The order matters: Event_Open moves the bank buttons and count labels through pointers that
// CreateControls fills.
Window::Window()
    : BankWindow(QStringLiteral("Bank Loader"), MenuPst::MenuPst())
{
    content()->setFixedSize(L::Width, L::Height);
    // Ties the window's size to its fixed content plus the menu bar, so the user cannot resize it
    // and it follows if the content changes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    CreateControls();
    AddMenuHandlers();
    Event_Open();
}

Window::~Window() = default;

// Walks the layout table, where an entry covers an inclusive range of indices: first 0 and last 7
// makes eight controls of that kind. The table's order becomes the tab order and the order of
// controls(), so rearranging entries changes both.
void Window::CreateControls()
{
    for (const L::Creation &c : L::CreationOrder)
        for (int i = c.first; i <= c.last; ++i)
            createOne(int(c.kind), i);
}

// Makes one control, stores it in its member and appends it to m_created. For the bank buttons and
// count labels, i is both array position and bank number and must be 0 to 31; the single controls
// ignore it. A new kind needs a case that sets made, or a null pointer enters the list.
void Window::createOne(int kindNumber, int i)
{
    QWidget *const parent = content();
    QWidget *made = nullptr;
    switch (L::Kind(kindNumber)) {
    case L::Kind::PushL: {
        auto *b = new PstLoaderControls::PushL(i, parent);
        K::setUpBankButton(*b, L::PushLLeft, L::PushLPx);
        // Buttons from this limit on exist but start hidden, so the array has no gaps and
        // Event_Open can move all 32 without testing for null.
        b->setVisible(i < L::PushLBuiltVisible);
        connect(b, &QPushButton::clicked, this, [this, i] { button_Source(i); });
        m_pushL[i] = b;
        made = b;
        break;
    }
    case L::Kind::PushA: {
        auto *b = new PstLoaderControls::PushA(i, parent);
        // Rows 24 to 31, the last block of eight, have a left edge of their own.
        K::setUpBankButton(*b, i < 24 ? L::PushALeft : L::PushALeftLastBlock, L::PushAPx);
        connect(b, &QPushButton::clicked, this, [this, i] { button_Destination(i); });
        m_pushA[i] = b;
        made = b;
        break;
    }
    case L::Kind::NoP: {
        auto *n = new PstLoaderControls::NoP(i, parent);
        K::countLabel(n);
        n->setVisible(i < L::NoPBuiltVisible);
        m_noP[i] = n;
        made = n;
        break;
    }
    case L::Kind::LDbank: {
        m_ldBank = new List_BoxClass(parent);
        K::setUpContentsList(*m_ldBank);
        // Has the base window's event filter pass presses in this list to contentsMouseDown, and
        // so to LDbank_MouseDown.
        watchContents(m_ldBank);
        made = m_ldBank;
        break;
    }
    case L::Kind::ContList:
        m_contList = new QTableWidget(parent);
        K::setUpSummaryList(*m_contList);
        made = m_contList;
        break;
    case L::Kind::StaticText1:
        made = m_static[0] = K::label(parent, QStringLiteral("Data:"), L::StaticText1);
        break;
    case L::Kind::StaticText2:
        made = m_static[1] = K::label(parent, QStringLiteral("Contents:"), L::StaticText2);
        break;
    case L::Kind::StaticText3:
        made = m_static[2] = K::label(parent, QStringLiteral("Load to:"), L::StaticText3);
        break;
    case L::Kind::StatC:
        made = m_statC = WindowKit::statusLine(parent, QStringLiteral("-"), L::StatC, K::LabelPx);
        break;
    case L::Kind::PushSend:
        m_pushSend = K::button(parent, QStringLiteral("SEND"), L::PushSend);
        connect(m_pushSend, &QPushButton::clicked, this, &Window::PushSend_Action);
        m_pushSend->hide();
        made = m_pushSend;
        break;
    case L::Kind::PushAll:
        m_pushAll = K::button(parent, QStringLiteral("Send to Original Locations"), L::PushAll);
        connect(m_pushAll, &QPushButton::clicked, this, &Window::PushAll_Action);
        made = m_pushAll;
        break;
    case L::Kind::ButClose:
        m_butClose = K::button(parent, QStringLiteral("Done"), L::ButClose);
        m_butClose->setDefault(true);
        // Needed besides setDefault, which handles Return only inside a dialog; here the key
        // reaches BankWindow, which clicks the button registered with it.
        setDefaultButton(m_butClose);
        connect(m_butClose, &QPushButton::clicked, this, &Window::ButClose_Action);
        made = m_butClose;
        break;
    }
    m_created.append(made);
}

// Sets only the vertical position, keeping the x given at creation, and takes its top from the
// summary list, so that list must already have its geometry. With the top at 39, row 7 stands at
// 172 and row 8 at 39 + 152 + 2 = 193, the extra 2 pixels separating the blocks.
void Window::Event_Open()
{
    const int top = m_contList->y();
    for (int i = 0; i < L::Rows; ++i) {
        const int y = K::rowTop(top, i);
        m_pushL[i]->move(m_pushL[i]->x(), y);
        m_pushA[i]->move(m_pushA[i]->x(), y);
        m_noP[i]->move(m_noP[i]->x(), y);
    }
}

// Adds the loader's own File commands; FileQuit was already registered by the BankWindow
// constructor. The handlers capture nothing, so they hold no pointer to this window, and they
// report the command as handled whatever the load gives.
void Window::AddMenuHandlers()
{
    Menus::addHandler(this, QStringLiteral("FileLoadSysexFile"), [] {
        Files_Module::F_LOAD(Files_Module::KindSysex, QString(), Files_Module::TargetBanks, 0);
        return true;
    });
    Menus::addHandler(this, QStringLiteral("FileLoadProgramBank"), [] {
        File_Manager::Load_Single_Bank_As(0);
        return true;
    });
    Menus::addHandler(this, QStringLiteral("FileLoadAllData"), [] {
        File_Manager::App_Load_ALL_UserData();
        return true;
    });
}

QString Window::BankNameShort(int bank)
{
    return Declaration_Module::FormatBankSmall(bank);
}

void Window::ButClose_Action()
{
    // Also deletes the window, as BankWindow sets it to delete on close; pointers to its controls
    // must not be kept beyond this.
    close();
}

} // namespace PstLoader
