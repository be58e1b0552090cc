/*
 * Shows program name listings as text and passes them on. A bank button or one of the two group
 * buttons asks BankListing for a text, using the two check boxes as they stand at that click, and
 * show() puts it both in Result and in the text field. Copying reads Result, while the category
 * button bypasses the listing and builds SysEx data straight from the sorted user programs.
 * Positions are fixed pixels; resizeEvent adjusts just the height of the text field.
 */
#include "playlists/ui/BankPreview.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "playlists/BankListing.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "widgets/WindowKit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// The window deletes itself on closing, and a QPointer then turns null by itself. That is how
// instance() knows to build a new window instead of returning a dead pointer.
QPointer<BankPreview> g_window;

constexpr QSize kSize{674, 431};
// At the smallest height, 385, the OK button still fits, since it ends at 343 + 22 = 365.
constexpr QSize kMinimum{64, 385};
constexpr QRect kOk{601, 343, 55, 22};
constexpr QRect kCopy{505, 285, 150, 22};
constexpr QRect kText{14, 82, 404, 294};
// Lefts and tops are combined as i % 8 and i / 8: button 11 takes column 3 and row 1, so it sits
// at (165, 34).
constexpr int kBankLeft[8] = {14, 64, 114, 165, 218, 268, 318, 368};
constexpr int kBankTop[2] = {10, 34};
constexpr QSize kBank{50, 22};
constexpr QRect kAllUser{505, 10, 150, 22};
constexpr QRect kAllFactory{505, 34, 150, 22};
constexpr QRect kNumbers{512, 100, 134, 20};
constexpr QRect kCategories{512, 132, 142, 20};
constexpr QRect kByCategory{506, 236, 150, 22};
constexpr int kTextBottomGap = 20;
constexpr int kPixels = 12;
// Bank numbers run on from the user banks 0 to 15, so the factory banks start at 16.
constexpr int kFirstFactoryBank = 16;

QFont textFont(const QString &family)
{
    QFont f(family);
    // The style hint matters when the named family is not installed: Qt then looks for a
    // substitute of that kind.
    f.setStyleHint(family == QLatin1String("System") ? QFont::System : QFont::TypeWriter);
    f.setFixedPitch(family != QLatin1String("System"));
    // A pixel size, unlike a point size, does not grow with the screen's DPI, so the text keeps
    // fitting the pixel geometry above.
    f.setPixelSize(kPixels);
    return f;
}

QCheckBox *checkBox(QWidget *parent, const QString &text, const QRect &geometry, bool ticked)
{
    auto *box = new QCheckBox(text, parent);
    box->setGeometry(geometry);
    // The start state is set before the caller connects to the box, so building the window runs no
    // toggle handler.
    box->setChecked(ticked);
    QFont f(QStringLiteral("System"));
    f.setPixelSize(kPixels);
    box->setFont(f);
    return box;
}

} // namespace

BankPreview *BankPreview::instance()
{
    if (!g_window)
        g_window = new BankPreview();
    return g_window;
}

bool BankPreview::exists()
{
    return !g_window.isNull();
}

void BankPreview::open()
{
    WindowKit::showInFront(instance());
}

BankPreview::BankPreview() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("BankPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Program Bank Names"));
    // A hidden widget gets its resize event when it is first shown. This matters because
    // resizeEvent uses m_text, which does not exist yet at this point.
    resize(kSize);
    setMinimumSize(kMinimum);
    WindowKit::paintBackground(this);
    m_ok = WindowKit::button(this, QStringLiteral("OK"), kOk, kPixels);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
    m_copy = WindowKit::button(this, QStringLiteral("Copy to clipboard"), kCopy, kPixels);
    connect(m_copy, &QPushButton::clicked, this, &BankPreview::scl_Action);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("EditField1"));
    m_text->setGeometry(kText);
    m_text->setFont(textFont(QStringLiteral("courier")));
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab character into the field.
    m_text->setTabChangesFocus(true);
    // The text area takes the application's dark palette: light text on the dark field.
    for (int i = 0; i < BankButtons; ++i) {
        // Only user banks are listed one at a time; factory banks only all together.
        const QRect r(QPoint(kBankLeft[i % 8], kBankTop[i / 8]), kBank);
        QPushButton *b = WindowKit::button(this, Declaration_Module::FormatBankSmall(i), r, kPixels);
        // The lambda takes i by value, because the loop variable is gone by the time of a click.
        connect(b, &QPushButton::clicked, this, [this, i] { BankBut_Action(i); });
        m_banks[size_t(i)] = b;
    }
    m_allUser = WindowKit::button(this, QStringLiteral("All User Banks"), kAllUser, kPixels);
    connect(m_allUser, &QPushButton::clicked, this, &BankPreview::QvLButU_Action);
    m_allFactory = WindowKit::button(this, QStringLiteral("All Factory Banks"), kAllFactory, kPixels);
    connect(m_allFactory, &QPushButton::clicked, this, &BankPreview::QvLButF_Action);
    m_numbers = checkBox(this, QStringLiteral("Include numbers"), kNumbers, true);
    m_categories = checkBox(this, QStringLiteral("Include categories"), kCategories, false);
    connect(m_categories, &QCheckBox::toggled, this, &BankPreview::CheckB_cat_Action);
    m_byCategory = WindowKit::button(this, QStringLiteral("Organize by Category"), kByCategory, kPixels);
    connect(m_byCategory, &QPushButton::clicked, this, &BankPreview::QvLButX_Action);
}

// An index outside 0..15 gives null, so the caller has to check.
QPushButton *BankPreview::BankBut(int index) const
{
    return index >= 0 && index < BankButtons ? m_banks[size_t(index)] : nullptr;
}

QString BankPreview::PrintBank(int bank) const
{
    return BankListing::PrintBank(bank, m_numbers->isChecked(), m_categories->isChecked());
}

// This overload hides QWidget::show() inside the class. Putting the window on screen goes through
// WindowKit::showInFront in open().
void BankPreview::show(const QString &listing)
{
    Result = listing;
    m_text->setPlainText(listing);
}

// The button's index doubles as the bank number, which holds because the sixteen buttons match
// user banks 0 to 15.
void BankPreview::BankBut_Action(int index)
{
    show(PrintBank(index));
}

void BankPreview::QvLButU_Action()
{
    show(BankListing::PrintBanks(0, m_numbers->isChecked(), m_categories->isChecked()));
}

void BankPreview::QvLButF_Action()
{
    show(BankListing::PrintBanks(kFirstFactoryBank, m_numbers->isChecked(), m_categories->isChecked()));
}

void BankPreview::scl_Action()
{
    // The last listing made, not what the user may have typed over it.
    QGuiApplication::clipboard()->setText(Result);
}

void BankPreview::CheckB_cat_Action()
{
    // Only the font follows at once; the listing changes at the next button.
    m_text->setFont(textFont(m_categories->isChecked() ? QStringLiteral("Courier") : QStringLiteral("System")));
}

void BankPreview::QvLButX_Action()
{
    // The file content depends neither on the check boxes nor on the listing last shown.
    Files_Module::Save_Sysex_As(QString(), BankListing::SaveAllBanksasSysexFile_A(BankListing::SortedUserPrograms()));
}

QByteArray BankPreview::SaveAllBanksasSysexFile() const
{
    return ZUV_FileL_Module::SaveAllBanksasSysexFile();
}

void BankPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // With the field's top at 82, a window height of 431 gives 431 - 82 - 20 = 329 pixels of text.
    // qMax keeps the result from going negative.
    m_text->resize(m_text->width(), qMax(0, height() - m_text->y() - kTextBottomGap));
}
