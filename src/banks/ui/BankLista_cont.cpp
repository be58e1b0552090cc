#include "banks/ui/BankLista_cont.h"

#include "banks/Bank_ModuleExchange.h"
#include "core/App.h"
#include "core/Declaration_Module.h"
#include "core/ui/DeclarationWidgets.h"
#include "editor/Group_Module.h"
#include "library/ui/CurtContainer.h"
#include "library/ui/NewLibrary_Lists.h"
#include "midi/Key_Piano_Module.h"
#include "prefs/Preferences_Module.h"
#include "sysex/File_Manager.h"
#include "core/T5_FileTypes.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QUrl>

namespace {

// The panel's own place and size before the browser places it.
constexpr QRect kDesign{32, 32, 2600, 485};
// Where the form puts each grid before the first layout: four columns of 26, stepped by
// (i div 4) mod 4 and shifted 160 right for the factory banks.
constexpr QPoint kFormCorner[] = {{25, 22}, {45, 42}, {28, 144}, {48, 164}};
constexpr QSize kFormSize{14, 100};
constexpr int kBottomRoom = 4;
constexpr int kMinGridHeight = 20;
constexpr int kRowGap = 20;
constexpr int kCaptionLeft = 4;
constexpr int kCaptionAboveGrid = 2;
constexpr int kCaptionPixels = 14;
constexpr QRgb kCaption = 0xD7D7D7;
constexpr QRgb kCaptionDimmed = 0x939393;
constexpr int kUserBanks = 16;

QPoint formPosition(int i)
{
    const QPoint corner = kFormCorner[(i / 4) % 4];
    return {corner.x() + 26 * (i % 4) + 160 * (i / 16), corner.y() + 18 * (i % 2)};
}

} // namespace

BankLista_cont::PgGridClass::PgGridClass(qint64 index, QWidget *parent) : List_Box_Class(parent), m_index(index)
{
}

BankLista_cont::Hooks &BankLista_cont::hooks()
{
    static Hooks h;
    return h;
}

BankLista_cont::BankLista_cont(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BankHolder"));
    setGeometry(kDesign);
    setFocusPolicy(Qt::NoFocus);
    hide();
    createControls();
}

void BankLista_cont::createControls()
{
    m_timerEX = new QTimer(this);
    m_timerEX->setObjectName(QStringLiteral("TimerEX"));
    m_timerEX->setInterval(kExchangeMs);
    m_timerEX->setSingleShot(true);
    connect(m_timerEX, &QTimer::timeout, this, &BankLista_cont::TimerEX_Action);

    for (int i = 0; i < kGrids; ++i) {
        auto *grid = new PgGridClass(i, this);
        grid->setObjectName(QStringLiteral("PgGrid%1").arg(i));
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setGeometry(QRect(formPosition(i), kFormSize));
        grid->setExpandedInset(kExpandedInset);
        // Bank and program of a row, the drag out ("drag prx prg") and drops through the drag
        // controller, with this grid's bank.
        grid->routeAsBankGrid(i);
        List_Box_Class::Host &h = grid->host();
        h.ACTION = [this, grid](qint64 b, qint64 p) { PgGrid_ACTION(grid, b, p); };
        h.Pop_Cat = [this, grid](qint64 b, qint64 p, int x, int y) { PgGrid_Pop_Cat(grid, b, p, x, y); };
        h.Pop_Menu = [this, grid](qint64 b, qint64 p, int x, int y) { PgGrid_Pop_Menu(grid, b, p, x, y); };
        h.OpenMe = [this, grid] { PgGrid_OpenMe(grid); };
        m_grids.append(grid);
        // Each grid holds its 16 rows from the start, so a selection made before the bank view
        // was ever shown finds its row.
        grid->open();
    }
    for (int i = 1; i < kGrids; ++i)
        setTabOrder(m_grids[i - 1], m_grids[i]);
}

List_Box_Class *BankLista_cont::PgGrid(qint64 i) const
{
    return i >= 0 && i < m_grids.size() ? m_grids[int(i)] : nullptr;
}

int BankLista_cont::gridLeft(qint64 bank) const
{
    const List_Box_Class *grid = PgGrid(bank);
    return grid ? grid->x() : 0;
}

void BankLista_cont::PgGrid_OpenMe(PgGridClass *grid)
{
    grid->setRowCount(kRows);
}

// Each step runs on its own: a failed load never keeps the grids from their places or the
// panel from taking dropped files.
void BankLista_cont::Event_Open()
{
    try {
        App::Load_Bank_Memory_AtOpen();
    } catch (...) {
        // The bank memory stays as InitBankMemory left it: every slot a valid program.
    }
    PositionAllGrids();
    m_acceptsFiles = true;
    setAcceptDrops(true);
}

// ---- layout (grid k always shows bank k) ----

void BankLista_cont::setGridMode(qint64 mode)
{
    if (mode < 0)
        return;
    Preferences_Module::ED_Bank_Mode = int(mode);
    PositionAllGrids();
}

int BankLista_cont::getGridH() const
{
    int free = height() - m_grids[0]->y() - kBottomRoom;
    if (Preferences_Module::ED_Bank_Mode == 1)
        free = int(double(free) / 2.0 - kRowGap);
    return free < kMinGridHeight ? kMinGridHeight : free;
}

void BankLista_cont::PositionAllGrids()
{
    const int h = getGridH();
    const int mode = Preferences_Module::ED_Bank_Mode;
    if (mode != 0 && mode != 1)
        return;
    for (int i = 0; i < kGrids; ++i) {
        const bool lower = mode == 1 && i >= kUserBanks;
        const int column = lower ? i - kUserBanks : i;
        m_grids[i]->setGeometry(kGridStep * column, lower ? h + 2 * kRowGap : kTop, kGridWidth, h);
    }
}

void BankLista_cont::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setGridMode(Preferences_Module::ED_Bank_Mode);
}

// The browser's background and the 32 bank captions, grey while the browser is dimmed.
void BankLista_cont::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Group_Module::paint_PRX_back(g);
    QFont f(QStringLiteral("System"));
    f.setPixelSize(kCaptionPixels);
    f.setBold(true);
    g.setFont(f);
    g.setPen(QColor::fromRgb(Bank_Module::DIMMER_PRX ? kCaptionDimmed : kCaption));
    for (int i = 0; i < kGrids; ++i) {
        const QWidget *grid = m_grids[i];
        g.drawText(grid->x() + kCaptionLeft, grid->y() - kCaptionAboveGrid, Declaration_Module::FormatBank(i));
    }
}

// ---- keys and activation ----

bool BankLista_cont::Event_KeyDown(const QString &key)
{
    Key_Piano_Module::isShortcut(key, false);
    return true;
}

void BankLista_cont::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(event->text()))
        event->accept();
}

void BankLista_cont::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        setFocus(Qt::ActiveWindowFocusReason);
}

// ---- dropped all-banks files ----

bool BankLista_cont::isAllBanksFile(const QUrl &url)
{
    return url.isLocalFile() && T5_FileTypes::T5_AllData().matches(url.toLocalFile());
}

bool BankLista_cont::takesFiles(const QMimeData *data) const
{
    const QList<QUrl> urls = data->urls();
    return m_acceptsFiles && !urls.isEmpty() && isAllBanksFile(urls.first());
}

void BankLista_cont::dragEnterEvent(QDragEnterEvent *event)
{
    if (takesFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BankLista_cont::dragMoveEvent(QDragMoveEvent *event)
{
    if (takesFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BankLista_cont::dropEvent(QDropEvent *event)
{
    if (!takesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Event_DropObject(event->mimeData()->urls());
}

void BankLista_cont::Event_DropObject(const QList<QUrl> &files)
{
    if (files.isEmpty() || !files.first().isLocalFile())
        return;
    const QString path = files.first().toLocalFile();
    if (path.isEmpty())
        return;
    File_Manager::Drop_File(path, QStringLiteral("AllData"), 0);
}

// ---- the grids' events ----

void BankLista_cont::PgGrid_ACTION(List_Box_Class *, qint64 bank, qint64 program)
{
    NewLibrary_Module::SelectBankProgram(bank, program, true);
}

void BankLista_cont::PgGrid_Pop_Cat(List_Box_Class *, qint64 bank, qint64 program, int, int)
{
    Declaration_Module::PopCatMenu(QStringLiteral("BN"), int(bank), int(program));
}

void BankLista_cont::PgGrid_Pop_Menu(List_Box_Class *, qint64 bank, qint64 program, int, int)
{
    const QString name = Declaration_Module::RA5_PROG(int(bank), int(program)).trimName();
    if (hooks().progBankMenu)
        hooks().progBankMenu(name, int(bank), int(program));
}

void BankLista_cont::TimerEX_Action()
{
    Bank_Module::EXCH_ENA = false;
}
