/*
 * Lays out and drives what the template windows have in common. A subclass makes the grid on the
 * face and hands it to placeControls, which binds row choices and SEND to sendSelected(). The Face
 * widget passes its painting and resizing back to the window, so paintFace draws behind the
 * controls and ResizeMe fits the grid to whole rows.
 */
#include "templates/ui/TemplateWindow.h"

#include "midi/Key_Piano_Module.h"
#include "templates/ui/SeqGridCont.h"
#include "widgets/QvLBut.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>

namespace {

const QColor LabelText(0xFF, 0xFF, 0xFF);
constexpr int WindowLabelPixels = 11;
constexpr int SendStyle = 202;
constexpr int MinimumWidth = 414;
constexpr int MinimumHeight = 100;
// "Auto Send" stands right of its box, its baseline 12 below the box's top.
constexpr int AutoTextLeft = 20;
constexpr int AutoTextBaseline = 12;

class Face : public QWidget
{
public:
    explicit Face(TemplateWindow *window)
        : QWidget(window)
        , m_window(window)
    {
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        m_window->paintFace(g);
    }
    void resizeEvent(QResizeEvent *) override { m_window->ResizeMe(); }

private:
    TemplateWindow *m_window;
};

} // namespace

TemplateWindow::TemplateWindow(QWidget *parent)
    : QMainWindow(parent)
{
    m_face = new Face(this);
    setCentralWidget(m_face);
    m_face->setMinimumSize(MinimumWidth, MinimumHeight);
}

void TemplateWindow::placeControls(SeqGridCont *grid, const QRect &gridRect, const QRect &sendRect,
                                   const QRect &autoRect)
{
    m_grid = grid;
    m_grid->setGeometry(gridRect);
    m_grid->hide();
    m_grid->open();
    m_grid->GetCaption = [this](int row, int column) { return captionOf(row, column); };
    connect(m_grid, &SeqGridCont::ValueChanged, this, [this](int) {
        if (AutoSend)
            sendSelected();
    });

    m_send = new QvLBut(m_face);
    m_send->setGeometry(sendRect);
    // Connected before open() below, so that a signal raised while opening finds its handler and
    // SEND gets its caption.
    connect(m_send, &QvLBut::OpenMe, m_send,
            [this] { m_send->SetMe(QStringLiteral("SEND"), QvLBut::CommandRaisesChanged, SendStyle); });
    connect(m_send, &QvLBut::Changed, this, [this] { sendSelected(); });
    m_send->open();

    m_auto = new QCheckBox(m_face);
    m_auto->setGeometry(autoRect);
    connect(m_auto, &QCheckBox::clicked, this, &TemplateWindow::CheckAuto_Action);
}

bool TemplateWindow::gridShown() const
{
    // isHidden() reports the grid's own state: a hidden window does not count, while a grid hidden
    // for an empty store does.
    return !m_grid->isHidden() && m_grid->store().count > 0;
}

QString TemplateWindow::captionOf(int row, int column) const
{
    const auto &store = m_grid->store();
    if (!store.has(row))
        return {};
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return store.list[row].nameText();
    case 2:
        return store.list[row].Category();
    default:
        return {};
    }
}

void TemplateWindow::CheckAuto_Action()
{
    // The flag follows the clicks, not the box's state: both start off and change together.
    AutoSend = !AutoSend;
    m_send->setVisible(!AutoSend);
}

void TemplateWindow::ResizeMe()
{
    // The face can be resized before placeControls has run, or before the grid's style has set a
    // row height to divide by.
    if (!m_grid || m_grid->RowHeight <= 0)
        return;
    m_grid->hide();
    // Cut down to whole rows: a face 314 high with the grid at y 2 and 46-pixel rows gives 312 /
    // 46 = 6 rows, so the grid is 276 high and an 18-pixel SEND moves to y 260.
    const int rows = static_cast<int>(static_cast<double>(m_face->height() - m_grid->y()) / m_grid->RowHeight);
    m_grid->resize(m_grid->width(), qMax(0, rows) * m_grid->RowHeight);
    m_grid->showStore();
    m_send->move(m_send->x(), m_grid->y() + m_grid->height() - m_send->height());
}

void TemplateWindow::paintFace(QPainter &g) const
{
    const QColor fill = faceFill();
    if (fill.isValid())
        g.fillRect(QRect(QPoint(0, 0), m_face->size()), fill);
    // An empty store hides the grid: its place still shows the list, framed and empty.
    if (m_grid && m_grid->isHidden() && m_grid->height() > 0)
        m_grid->paintEmpty(g, m_grid->geometry());
    QFont f = g.font();
    f.setFamily(QStringLiteral("System"));
    f.setPixelSize(WindowLabelPixels);
    g.setFont(f);
    g.setPen(LabelText);
    g.drawText(QPoint(m_auto->x() + AutoTextLeft, m_auto->y() + AutoTextBaseline), QStringLiteral("Auto Send"));
}

void TemplateWindow::closeEvent(QCloseEvent *event)
{
    // While the application runs a close only hides the window; the store stays in memory
    // and is written at quit.
    if (QCoreApplication::closingDown()) {
        closingForGood();
        event->accept();
        return;
    }
    // Ignoring the event below keeps Qt from going on with the close, so the object survives to be
    // shown again.
    hide();
    event->ignore();
}

void TemplateWindow::changeEvent(QEvent *event)
{
    // The event comes on losing activation as well. Focus goes to the window itself so that keys
    // reach keyPressEvent below instead of a child control.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setFocus(Qt::ActiveWindowFocusReason);
    QMainWindow::changeEvent(event);
}

void TemplateWindow::keyPressEvent(QKeyEvent *event)
{
    // isShortcut() stands first so that it is asked for each key, even when m_takesEveryKey alone
    // would accept it.
    if (Key_Piano_Module::isShortcut(event->text(), true) || m_takesEveryKey)
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}
