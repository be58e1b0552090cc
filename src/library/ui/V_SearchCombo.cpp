/*
 * Lets the user find a bank program by name and makes it the selected one. PREPARESEARCH fills the
 * list together with ENO and ITEMZ, so one row number serves all three. A pick from the list, or a
 * text equal to a whole name, ends in rowChosen, which announces the row and runs SEARCH to turn
 * it back into bank and program. Key presses are seen before the line edit gets them, and m_chosen
 * holds the row they act on.
 */
#include "library/ui/V_SearchCombo.h"

#include "core/Declaration_Module.h"
#include "library/ui/NewLibrary_Lists.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
constexpr qint64 kCodeBank = 1000;
constexpr int kForwardDelete = 127;
constexpr int kComboEnter = 3;
constexpr int kComboReturn = 13;
constexpr int kComboEscape = 27;

// The first byte of a key's text, as the key handlers test it.
int keyByte(const QKeyEvent &e)
{
    switch (e.key()) {
    case Qt::Key_Delete: return kForwardDelete;
    case Qt::Key_Enter: return kComboEnter;
    case Qt::Key_Return: return kComboReturn;
    case Qt::Key_Escape: return kComboEscape;
    default: break;
    }
    const QString t = e.text();
    return t.isEmpty() ? 0 : t.at(0).unicode();
}
} // namespace

V_SearchCombo::V_SearchCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Both lists get their full size here because PREPARESEARCH writes them by index; the program
    // count must stay within ListEntries.
    ENO = QList<qint64>(ListEntries, 0);
    ITEMZ = QList<QString>(ListEntries);
    // Completion in a pop-up: the field keeps what was typed, so only a whole name selects.
    auto *c = new QCompleter(model(), this);
    c->setCaseSensitivity(Qt::CaseInsensitive);
    c->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(c);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int row) { rowChosen(row); });
    connect(this, &QComboBox::editTextChanged, this, &V_SearchCombo::textChanged);
    lineEdit()->installEventFilter(this);
}

void V_SearchCombo::PREPARESEARCH(const QString &mode)
{
    hide();
    // Adding the first name to an empty box makes it current and puts it in the field; with
    // signals on, that text would reach textChanged and select a program nobody chose.
    blockSignals(true);
    clear();
    SearchMode.clear();
    if (mode == QStringLiteral("4")) {
        SearchMode = mode;
        int j = 0;
        for (int bank = 0; bank < Declaration_Module::InstrumentBanks; ++bank) {
            for (int program = 0; program < Declaration_Module::BankSlots; ++program, ++j) {
                ENO[j] = bank * kCodeBank + program;
                ITEMZ[j] = Declaration_Module::RA5_PROG(bank, program).trimName().trimmed();
                addItem(ITEMZ[j]);
            }
        }
        show();
    }
    // An empty box gives -1, so FindSelected finds nothing even though ITEMZ keeps the names of an
    // earlier fill.
    ListUBound = count() - 1;
    setCurrentIndex(-1);
    setEditText(QString());
    m_chosen = -1;
    blockSignals(false);
}

void V_SearchCombo::SEARCH(qint64 index)
{
    if (index < 0 || index >= ENO.size() || SearchMode.isEmpty())
        return;
    // The code packs both numbers: 3017 gives bank 3017 / 1000 = 3 and program 3017 - 3000 = 17.
    const qint64 code = ENO[index];
    const qint64 bank = code / kCodeBank;
    const qint64 program = code - kCodeBank * bank;
    NewLibrary_Module::SelectBankProgram(bank, program, true);
    emit FOUND(bank, program, Declaration_Module::RA5_PROG(int(bank), int(program)).nameText().trimmed());
}

qint64 V_SearchCombo::FindSelected(const QString &text) const
{
    if (text.isEmpty())
        return -1;
    for (qint64 i = 0; i <= ListUBound && i < ITEMZ.size(); ++i) {
        if (text.compare(ITEMZ[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void V_SearchCombo::rowChosen(qint64 row)
{
    if (row < 0)
        return;
    m_chosen = row;
    emit Changing(row);
    if (!SearchMode.isEmpty()) {
        SEARCH(row);
        emit CHANGED();
    }
}

// Runs at each change of the text, so a name that begins a longer one is selected on the way to
// it.
void V_SearchCombo::textChanged(const QString &text)
{
    // A text that names no program leaves no row chosen.
    const qint64 i = FindSelected(text);
    if (i >= 0)
        rowChosen(i);
    else
        m_chosen = -1;
}

bool V_SearchCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lineEdit() || event->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(watched, event);
    const int byte = keyByte(*static_cast<QKeyEvent *>(event));
    if (byte == kForwardDelete) {
        emit CloseIt();
        return true;
    }
    const qint64 row = m_chosen;
    if (row >= 0) {
        if ((byte == kComboEnter || byte == kComboReturn) && !SearchMode.isEmpty()) {
            SEARCH(row);
            emit CHANGED();
        }
        emit Changing(row);
    }
    // True takes the key from the line edit, false lets the field handle it as usual, also when no
    // windowKey is set.
    return windowKey && windowKey(byte);
}
