/*
 * Keeps a list of the engine's parameters in which single entries or whole groups can be excluded.
 * open() runs its body once and makes the engine and the rows, which the handlers and the file
 * calls depend on. A user's change goes into the engine's blocks, the marks are kept in step, and
 * Changed tells the host. Loading runs the other way: loadInstance fills the engine, then LoadPref
 * brings marks and LEDs into line with it. List row r and engine entry r are the same index, and
 * GenPar_Count is the last valid index, not the number of entries.
 */
#include "generator/ui/GenFilters_cont.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/GenParList.h"
#include "generator/ui/GenFiltersLayout.h"
#include "generator/ui/GenParGrid.h"
#include "library/ui/AddToWin.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "widgets/LedCheckClass.h"
#include "widgets/LscrollClass.h"
#include "widgets/QvLBut.h"

#include <QPainter>

using namespace GenFiltersLayout;

namespace {

// Creation order of the LEDs (their stacking does not depend on it).
constexpr std::array<int, 25> LedCreationOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                                  14, 15, 16, 17, NameLed, 0, 18, 19, 20, 21, 22, 23};

QFont panelFont(bool bold)
{
    // Sized in pixels because the panel's places are in pixels; a point size would vary with the
    // screen's resolution and could outgrow the 19-pixel LED pitch.
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(TextPixelSize);
    f.setBold(bold);
    return f;
}

} // namespace

GenFilters_cont::GenFilters_cont(QWidget *parent)
    : QWidget(parent)
{
    resize(PanelWidth, PanelHeight);
    setFocusPolicy(Qt::NoFocus);
    createControls();
}

GenFilters_cont::~GenFilters_cont() = default;

void GenFilters_cont::createControls()
{
    m_grid = new GenParGrid(this);
    m_grid->setGeometry(GridLeft, GridTop, GridWidth, GridHeight);
    connect(m_grid, &GenParGrid::CellAction, this, &GenFilters_cont::PPGrid_CellAction);
    connect(m_grid, &GenParGrid::CellClick, this, &GenFilters_cont::PPGrid_CellClick);
    connect(m_grid, &GenParGrid::MouseWheel, this, &GenFilters_cont::PPGrid_MouseWheel);

    m_scroll = new LscrollClass(this);
    m_scroll->setGeometry(ScrollLeft, ScrollTop, ScrollWidth, ScrollHeight);
    m_scroll->setFocusPolicy(Qt::NoFocus);

    auto makeButton = [this](const QString &caption, int left, int top, int width, int height) {
        auto *b = new QvLBut(this);
        b->setGeometry(left, top, width, height);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QvLBut::OpenMe, b, [b, caption] { b->SetMe(caption, QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18); });
        return b;
    };
    m_reset = makeButton(QStringLiteral("Reset All"), ResetLeft, GridTop + ResetOffset, ResetWidth, ResetHeight);
    connect(m_reset, &QvLBut::Changed, this, &GenFilters_cont::ResetBut_Changed);

    // Each LED starts at the list's top and gets its real place in Event_Open. An index in the
    // Leds table must also stand in LedCreationOrder, because Event_Open and paintEvent use the
    // LED they look up without a null test.
    for (int index : LedCreationOrder) {
        auto *led = new LedCheckClass(this);
        led->setIndex(index);
        led->setGeometry(LedLeft, GridTop, LedWidth, LedHeight);
        led->setFocusPolicy(Qt::NoFocus);
        // The LED takes its own 30 x 12 when it opens; widened, its strip lies over the label
        // the panel paints, so a click on the label switches it too.
        connect(led, &LedCheckClass::OpenMe, led, [led] { led->resize(LedWidth, led->height()); });
        connect(led, &LedCheckClass::Clicked, this, [this, led] { EXCLF_Clicked(led); });
        m_leds[index] = led;
    }

    m_add = makeButton(QStringLiteral("Add to Lib"), AddLeft, AddTop, ButtonWidth, ButtonHeight);
    connect(m_add, &QvLBut::Changed, this, [] { AddToWin::instance()->AddToLib(Declaration_Module::EVL_EDIT); });
    m_write = makeButton(QStringLiteral("Write"), WriteLeft, WriteTop, ButtonWidth, ButtonHeight);
    connect(m_write, &QvLBut::Changed, this, [] { ZUV_MIDI_Module::req_DUMP_toWRITE(); });
}

LedCheckClass *GenFilters_cont::EXCLF(int index) const
{
    const auto it = m_leds.find(index);
    return it == m_leds.end() ? nullptr : it->second;
}

void GenFilters_cont::open()
{
    if (m_opened)
        return;
    // Set before anything else, so that an OpenMe handler calling open() again returns at once and
    // no second engine replaces the first.
    m_opened = true;
    for (auto &[index, led] : m_leds)
        led->open();
    for (QvLBut *b : {m_reset, m_add, m_write})
        b->open();
    // Comes after the LEDs have opened: opening gives them their size, and Event_Open only moves
    // them.
    Event_Open();
}

void GenFilters_cont::showEvent(QShowEvent *event)
{
    open();
    QWidget::showEvent(event);
}

void GenFilters_cont::Event_Open()
{
    // Made first, because SetParGrid below reads the entry count and the index table from it.
    GEN_OBJ = std::make_unique<GeneratParClass>();

    const int t = m_grid->y();
    for (const LedRow &row : Leds) {
        LedCheckClass *led = EXCLF(row.index);
        // With the list at y 57, LED 5 lands at 57 + 19 * 5 = 152 and the name LED at 57 + 460 =
        // 517. The name LED needs its own offset since its index, 100, is no row number.
        const int top = row.index == NameLed ? t + NameLedOffset : t + LedPitch * row.index;
        led->move(LedLeft, top);
        led->GroupType = row.group;
        led->setVisible(row.shown);
    }
    m_reset->move(ResetLeft, t + ResetOffset);

    m_grid->DeleteAllRows();
    SetParGrid();
    emit OpenMe();

    m_scroll->LSB = m_grid;
    // Called only now that the rows are in and the list is linked to the bar.
    m_scroll->SetMax();

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(QRgb(BackColor)));
    setPalette(pal);
}

void GenFilters_cont::SetParGrid()
{
    // The bound is inclusive: a GenPar_Count of 41 gives 42 rows, "000" to "041". An entry without
    // a descriptor still gets a row, with an empty name, so that row numbers and engine entries
    // stay aligned.
    for (int r = 0; r <= GEN_OBJ->GenPar_Count; ++r) {
        const QvLVirCont *d = Ror_2_Module::Par(GEN_OBJ->GenPar_Inx[size_t(r)]);
        m_grid->AddRow({QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0')), QString(), d ? d->get_Label() : QString()});
    }
}

void GenFilters_cont::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setPen(QColor(QRgb(TextColor)));
    const int L = m_grid->x();
    const int t = m_grid->y();
    g.setFont(panelFont(true));
    g.drawText(6, t - 20, QStringLiteral("Exclude Program Parameters:"));
    g.setFont(panelFont(false));
    g.drawText(L + 8, t - 5, QStringLiteral("No."));
    g.drawText(L + 40, t - 5, QStringLiteral("E"));
    g.drawText(L + 70, t - 5, QStringLiteral("Parameters"));
    for (const LedRow &row : Leds) {
        const LedCheckClass *led = EXCLF(row.index);
        // Asks whether the LED itself is hidden, whatever the state of the windows above the
        // panel, so the hidden spares get no label.
        if (!led->isVisibleTo(this))
            continue;
        const QString label = row.index == NameLed ? QStringLiteral("PROGRAM NAME") : RIR_5_Module::ParGroupName(led->GroupType);
        g.drawText(LedLeft + LabelDx, led->y() + LabelDy, label);
    }
}

bool GenFilters_cont::coversEntry(int group, int entry) const
{
    const int m = GEN_OBJ->GenPar_Inx[size_t(entry)];
    // The name characters are recognised by parameter number, before any descriptor is looked up;
    // other groups need a descriptor, and an entry without one belongs to none of them.
    if (group == NameGroup)
        return m >= GenParList::FirstNameChar && m <= GenParList::LastNameChar;
    const QvLVirCont *d = Ror_2_Module::Par(m);
    return d && d->Group == group;
}

void GenFilters_cont::ExcludeParameters(int index, int group, bool on)
{
    if (!GEN_OBJ)
        return;
    // The LED's state is stored apart from the entries' exclusions. LEDs 16 and 20 both carry
    // group 17: a click on either rewrites the marks of the whole group, while the other LED keeps
    // its own lit state.
    GEN_OBJ->set_ButFilter(index, on);
    for (int r = 0; r <= GEN_OBJ->GenPar_Count; ++r) {
        if (!coversEntry(group, r))
            continue;
        GEN_OBJ->set_ParFilter(r, on);
        m_grid->setMark(r, on);
    }
}

void GenFilters_cont::EXCLF_Clicked(LedCheckClass *led)
{
    ExcludeParameters(led->index(), int(led->GroupType), led->Value);
    emit Changed();
}

void GenFilters_cont::PPGrid_CellAction(int row, int column, bool marked)
{
    // While received data is being applied the mark may change but the exclusions do not.
    if (!GEN_OBJ || row < 0 || column != GenParGrid::MarkColumn || Declarations::GONOT)
        return;
    // The list has already flipped and redrawn its mark, so only the engine is left to write. The
    // group LEDs stay as they are when a single row changes.
    GEN_OBJ->set_ParFilter(row, marked);
    emit Changed();
}

void GenFilters_cont::PPGrid_CellClick(int row, int column)
{
    if (!GEN_OBJ || row < 0 || row > GEN_OBJ->GenPar_Count || column == GenParGrid::MarkColumn)
        return;
    // The new state is taken from the engine rather than from the drawn mark, and then both are
    // set to it. setMark raises nothing, so this does not come back as a CellAction.
    const bool on = !GEN_OBJ->isExcluded(row);
    GEN_OBJ->set_ParFilter(row, on);
    m_grid->setMark(row, on);
    // A click on the number or the name changes the exclusion as much as the box does, so the
    // host hears of it the same way.
    emit Changed();
}

void GenFilters_cont::PPGrid_MouseWheel()
{
    // The list has already scrolled: the bar follows to the new top row.
    m_scroll->SetPosition(m_grid->topRow());
}

void GenFilters_cont::ResetBut_Changed()
{
    if (!GEN_OBJ)
        return;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        GEN_OBJ->set_ParFilter(r, false);
        m_grid->setMark(r, false);
    }
    // The indexes have gaps (24 to 99 and 101 to 120), which the lookup skips. Changed follows
    // once at the end, not per row or LED.
    for (int n = 0; n <= HighestLedIndex; ++n) {
        if (LedCheckClass *led = EXCLF(n)) {
            led->SetValue(false);
            GEN_OBJ->set_ButFilter(n, false);
        }
    }
    emit Changed();
}

void GenFilters_cont::LoadPref()
{
    if (!GEN_OBJ)
        return;
    for (int r = 0; r <= GEN_OBJ->GenPar_Count; ++r)
        m_grid->setMark(r, GEN_OBJ->isExcluded(r));
    for (int n = 0; n <= HighestLedIndex; ++n)
        if (LedCheckClass *led = EXCLF(n)) {
            // The stored state goes straight into Value, and the repaint has to be asked for
            // separately. ExcludeParameters is not run, as it would overwrite single-row
            // exclusions that were just loaded.
            led->Value = GEN_OBJ->GF_BUTSET.at(n) != 0;
            led->update();
        }
}

void GenFilters_cont::ResizeMe(int height)
{
    if (height < 10)
        return;
    resize(width(), height);
    // With the list at y 57, a height of 610 leaves 610 - 57 - 10 = 543 pixels for it. At a height
    // of 76 only 9 would remain: the panel still takes its new height, but the list and the bar
    // keep their old state.
    const int d = this->height() - m_grid->y() - 10;
    if (d < 10)
        return;
    m_grid->resize(m_grid->width(), d);
    m_scroll->SetMax();
}

bool GenFilters_cont::loadInstance(int instance)
{
    // Makes the engine if the panel has not been shown yet; without it GEN_OBJ would be null in
    // the next line.
    open();
    return GEN_OBJ->File_Load_Instance(instance);
}

bool GenFilters_cont::saveInstance(int instance, const QByteArray &padRecord)
{
    open();
    // Marks and LED states are already in the engine's blocks, so the pad record is the one part
    // that has to be handed over before writing.
    if (padRecord.size() == GeneratParClass::PadBlockSize)
        GEN_OBJ->GF_PADSET = padRecord;
    return GEN_OBJ->File_Save_Instance(instance);
}
