#include "mainwindow/renwin.h"

#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "core/ui/DeclarationWidgets.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "core/ZZZZZ.h"
#include "widgets/DarkPanelStyle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

QPointer<renwin> g_dialog;

// The category name is drawn in a light colour that reads on the dark dialog.
const QColor kCategoryText(235, 235, 235);
constexpr int kFieldPx = 12;
constexpr int kButtonPx = 11;

// Sizes in pixels: the dialog's layout is drawn for 12 and 11 pixel type.
QFont sized(QFont f, int pixels, bool bold = false)
{
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

renwin::renwin()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Rename "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setFixedSize(kWidth, kHeight);
    setModal(true);
    DarkPanelStyle::apply(*this);

    EText = new QLineEdit(this);
    EText->setObjectName(QStringLiteral("EText"));
    EText->setGeometry(42, 14, 209, 23);
    EText->setFont(sized(EText->font(), kFieldPx));
    // Printable ASCII only: a name is stored byte for byte and never cut inside a character.
    EText->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ -~]*")), EText));

    Categ1 = new QLabel(QStringLiteral("Program Category:"), this);
    Categ1->setGeometry(40, 40, 111, 20);
    Categ1->setFont(sized(Categ1->font(), kFieldPx));
    Categ = new QLabel(QStringLiteral("Category"), this);
    Categ->setObjectName(QStringLiteral("Categ"));
    Categ->setGeometry(163, 40, 108, 20);
    Categ->setFont(sized(Categ->font(), kFieldPx, true));
    QPalette pal = Categ->palette();
    pal.setColor(QPalette::WindowText, kCategoryText);
    Categ->setPalette(pal);
    Categ->installEventFilter(this);

    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setGeometry(71, 68, 69, 22);
    PushButton2 = new QPushButton(QStringLiteral("OK"), this);
    PushButton2->setGeometry(152, 68, 69, 22);
    for (QPushButton *b : {PushButton1, PushButton2}) {
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(kButtonPx);
        b->setFont(arial);
        b->setAutoDefault(false);
    }
    PushButton2->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, &QDialog::close);
    connect(PushButton2, &QPushButton::clicked, this, &renwin::PushButton2_Action);
    setTabOrder(EText, PushButton1);
    setTabOrder(PushButton1, PushButton2);
}

renwin &renwin::get()
{
    if (!g_dialog)
        g_dialog = new renwin;
    return *g_dialog;
}

renwin *renwin::instance()
{
    return g_dialog.data();
}

renwin::Hooks &renwin::hooks()
{
    static Hooks h;
    return h;
}

void renwin::Set_Rename(QVL_PROGRAM &program, int bank, int slot, const QString &mode)
{
    Typex = mode;
    BankX = bank;
    ProgX = slot;
    m_program = &program;
    categX = program.Cat(); // repairs a category above 15, whatever follows
    Categ->setText(program.Category());
    showModal(program.trimName().trimmed(), mode != QLatin1String("PHAN"));
}

void renwin::Set_RenameLib(int category, int index)
{
    Typex = QStringLiteral("LL");
    BankX = category;
    ProgX = index;
    categX = category;
    m_program = nullptr;
    // Reading the name turns its bytes below 20 into blanks in the library itself.
    showModal(NewLibrary_Module::PLIB().get_Name(category, index).trimmed(), false);
}

void renwin::setCategory(int category)
{
    categX = category;
    Categ->setText(Services::categoryName ? Services::categoryName(category) : QString::number(category));
}

void renwin::showModal(const QString &name, bool withCategory)
{
    Categ1->setVisible(withCategory);
    Categ->setVisible(withCategory);
    EText->setText(name);
    EText->selectAll();
    EText->setFocus();
    exec();
}

void renwin::PushButton2_Action()
{
    const QString text = EText->text();
    if (Typex == QLatin1String("BN") && m_program) {
        // The slot takes the new name only once the instrument's slot has it too: the window
        // closes when the dump has left; when the write fails the user is told and the window
        // stays for another try or Cancel. OK waits for the write meanwhile.
        QVL_PROGRAM renamed(*m_program);
        renamed.SetNameA(text);
        renamed.SetCat(categX);
        const QPointer<renwin> self(this);
        PushButton2->setEnabled(false);
        const bool underWay = ZZZZZ::Write_Program(renamed, BankX, ProgX, true, [self](bool written) {
            if (!self)
                return;
            self->PushButton2->setEnabled(true);
            if (written)
                self->close();
        });
        if (!underWay)
            PushButton2->setEnabled(true);
        return;
    } else if (Typex == QLatin1String("LL")) {
        NewLibrary_Module::PLIB().set_Name(BankX, ProgX, text);
        hooks().libraryRenamed();
    } else if (Typex == QLatin1String("PHAN") && m_program) {
        m_program->SetNameA(text);
        m_program->SetCat(categX);
    } else if (Typex == QLatin1String("SN") && m_program) {
        m_program->SetNameA(text);
        m_program->SetCat(categX);
        hooks().snapshotRenamed(ProgX);
    } else if (Typex == QLatin1String("ED") && m_program) {
        m_program->SetNameA(text);
        m_program->SetCat(categX);
        ZZZZZ::Send_Edit_Program(*m_program, true);
    }
    close();
}

void renwin::keyPressEvent(QKeyEvent *event)
{
    // No button answers Escape.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool renwin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Categ && event->type() == QEvent::MouseButtonPress) {
        Declaration_Module::PopCatMenu(QStringLiteral("RN"), 0, 0);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
