/*
 * Runs a modal search over program names, one window at a time. A guarded pointer holds the
 * window; closing deletes it, which empties the pointer, so the next request builds a new one. The
 * search field does the finding and reports by signals: a hit rewrites the label, and a request to
 * close shuts the dialog. The closing keys are judged in one place, which the field reaches
 * through a callback and the dialog through its own key event.
 */
#include "library/ui/ProgSearch.h"

#include "core/Declaration_Module.h"
#include "library/ui/V_SearchCombo.h"
#include "widgets/DarkPanelStyle.h"
#include "widgets/QvLBut.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {
QPointer<ProgSearch> g_window;
const QColor kBackground(32, 33, 36);
const QColor kHintColour(205, 172, 39);
const QString kHint = QStringLiteral("Type letters and press Arrow Down key.");
constexpr int kHintPixels = 10;
constexpr int kEnter = 3;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
} // namespace

ProgSearch *ProgSearch::instance()
{
    if (!g_window)
        g_window = new ProgSearch;
    return g_window;
}

ProgSearch *ProgSearch::existing()
{
    // Null when there is no search window, so a caller can look for one without creating it.
    return g_window;
}

ProgSearch::ProgSearch(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Search"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(Width, Height);
    DarkPanelStyle::apply(*this);
    m_stat = new QLabel(QStringLiteral("Search for Program:"), this);
    m_stat->setGeometry(36, 6, 250, 20);
    m_stat->setAlignment(Qt::AlignCenter);
    m_stat->setStyleSheet(QStringLiteral("color: white;"));
    m_hint = new QLabel(kHint, this);
    m_hint->setGeometry(0, 27, 312, 14);
    m_hint->setAlignment(Qt::AlignCenter);
    QFont small = m_hint->font();
    small.setPixelSize(kHintPixels);
    m_hint->setFont(small);
    m_hint->setStyleSheet(QStringLiteral("color: %1;").arg(kHintColour.name()));
    m_box = new V_SearchCombo(this);
    m_box->setObjectName(QStringLiteral("SearchBox_prg"));
    m_box->setGeometry(36, 46, 250, 20);
    m_box->setToolTip(QLatin1Char('"') + kHint + QLatin1Char('"'));
    m_box->windowKey = [this](int byte) { return windowKey(byte); };
    m_ok = new QvLBut(this);
    m_ok->setGeometry(223, 87, 63, 18);
    m_ok->SetMe(QStringLiteral("OK"), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver18);
    connect(m_ok, &QvLBut::Changed, this, &QDialog::close);
    connect(m_box, &V_SearchCombo::FOUND, this, [this](qint64 bank, qint64 program, const QString &name) {
        m_stat->setText(Declaration_Module::FormatPrg(bank, program) + QStringLiteral("   ") + name);
    });
    connect(m_box, &V_SearchCombo::CloseIt, this, &QDialog::close);
}

void ProgSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can come again, for instance after the window was minimised; the flag keeps the
    // search from being prepared twice.
    if (m_opened)
        return;
    m_opened = true;
    m_box->PREPARESEARCH(QStringLiteral("4"));
    m_box->setFocus();
}

void ProgSearch::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), kBackground);
}

// True means the key was used up. The close only schedules the deletion, so the object still
// stands when this returns to its caller.
bool ProgSearch::windowKey(int byte)
{
    if (byte == kEscape || byte == kEnter || byte == kReturn) {
        close();
        return true;
    }
    return false;
}

void ProgSearch::keyPressEvent(QKeyEvent *event)
{
    // Other keys become 0, which windowKey refuses, so they go on to QDialog.
    const int byte = event->key() == Qt::Key_Escape ? kEscape
                     : event->key() == Qt::Key_Return ? kReturn
                     : event->key() == Qt::Key_Enter  ? kEnter
                                                      : 0;
    if (windowKey(byte)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
