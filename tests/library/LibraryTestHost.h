#pragma once
// A small host window for the library's lists until their real hosts exist: two bank grids
// (banks 1 and 18), the current bank's program list, the library list with its 16 category
// boxes, and a curtain that can dim the grids. Drawn dark, as the instrument's windows.
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/LibraryOps.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/drag_Class_Prg.h"
#include "library/ui/CatBox_Class.h"
#include "library/ui/CurtContainer.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "library/ui/List_Box_Class.h"
#include "library/ui/ProgramDrag.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "core/QuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"

#include <QApplication>
#include <type_traits>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <vector>

class LibraryTestHost : public QWidget
{
public:
    static constexpr int ListWidth = 300;

    LibraryTestHost()
    {
        setFixedSize(1240, 640);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
        setPalette(p);
        setAutoFillBackground(true);

        gridA = new List_Box_Class(this);
        gridA->setGeometry(10, 10, 220, 620);
        gridA->routeAsBankGrid(1);
        gridA->Populate_Bank(1);
        gridB = new List_Box_Class(this);
        gridB->setGeometry(240, 10, 220, 620);
        gridB->routeAsBankGrid(18);
        gridB->Populate_Bank(18);

        bankList = new ListBox_Prog_Class(this);
        bankList->setGeometry(470, 10, 220, 620);

        for (int i = 0; i < 16; ++i) {
            auto *box = new CatBox_Class(i, this);
            box->move(700, 10 + 23 * i);
            CatBox_Class::Host &h = box->host();
            h.GetCaption = [i] { return NewLibrary_Module::PLIB().Cat_Label[i]; };
            h.getNumOfItems = [this, i] { return library->fun_getCatSizeString(i); };
            h.getBackColor = [] { return QColor(0x1E, 0x1E, 0x1E); };
            h.getCurCat = [] { return NewLibrary_Module::PLIB().Current_Cat; };
            h.MouseDown_Name = [this, i] { library->Select_CurCat(i); };
            h.MouseDown_NUM = [this, i] { library->Cur_MoveTo = i; };
            h.Notify = [this, i](const QString &t) { hint->setText(t + NewLibrary_Module::PLIB().Cat_Label[i]); };
            h.drop = [this, i](const QString &tag) {
                if (tag == drag_Class_Prg::TagLib)
                    library->fun_MoveFromCurCatToOtherCat(i);
                else
                    Miscellenous::DRAG_P().drop_toLibList(tag, i, -1, tag);
            };
            boxes.push_back(box);
        }
        hint = new QLabel(this);
        hint->setGeometry(700, 390, 210, 20);
        hint->setStyleSheet(QStringLiteral("color: #c8c8c8"));

        library = new ListBox_ProgLib_Class(this);
        library->setGeometry(920, 10, 310, 600);
        library->host().isAUTO = [this] { return autoAudition; };
        library->host().getParentHeight = [this] { return qint64(height()); };
        LibraryHooks::libraryChanged = [this] { DISPLAY_CATS(); };

        curtain = new CurtContainer(this);
        curtain->hide();
        Bank_Module::set_PRX_DIMMER = [this](bool on) { dim(on); };
    }
    ~LibraryTestHost() override
    {
        LibraryHooks::libraryChanged = [] {};
        Bank_Module::set_PRX_DIMMER = nullptr;
    }

    void DISPLAY_CATS()
    {
        library->fun_DisplayCat(NewLibrary_Module::PLIB().Current_Cat);
        for (CatBox_Class *b : boxes)
            b->refreshMe();
    }
    void dim(bool on)
    {
        gridA->setEnabled(!on);
        gridB->setEnabled(!on);
        if (on) {
            curtain->setGeometry(0, 0, 470, height());
            curtain->show();
            curtain->raise();
        } else {
            curtain->hide();
            curtain->resize(2, 2);
        }
    }

    List_Box_Class *gridA;
    List_Box_Class *gridB;
    ListBox_Prog_Class *bankList;
    ListBox_ProgLib_Class *library;
    std::vector<CatBox_Class *> boxes;
    QLabel *hint;
    CurtContainer *curtain;
    bool autoAudition = false;
};

// Keeps a started drag in flight (offscreen a platform drag would end at once without any
// event); the test then delivers enter, move and drop itself, or abandons the drag.
class HeldDrag : public ProgramDrag::Runner
{
public:
    bool run(QWidget *, QMimeData *data, const QImage &picture) override
    {
        mime.reset(data);
        this->picture = picture;
        ++started;
        return false;
    }
    std::unique_ptr<QMimeData> mime;
    QImage picture;
    int started = 0;
};

namespace LibraryTestUi {

// Once per test program: the catalogue that showing a program needs.
inline void loadCatalogue()
{
    ModelSelect::MODEL_ID = ModelSelect::ModelModule;
    Ror_2_Module::Load_P12_Parameters();
}

// Before each test: every hook at its default, an empty library and drag controller, fresh
// bank memory, no incoming data, the scripted question box.
inline void resetModel(QuestionBox *box)
{
    Services::resetToDefaults();
    SysexHooks::resetAll();
    LibraryHooks::resetAll();
    NewLibrary_Module::resetLibrary();
    Miscellenous::makeDragController();
    Declaration_Module::InitBankMemory();
    Declarations::GONOT = false;
    ZZZZZ::setQuestionBox(box);
}

// The centre of a row of a list (a program list or a list box), in its viewport's coordinates.
template <class List>
inline QPoint rowCentre(List *list, int row)
{
    if constexpr (std::is_base_of_v<ProgramRowList, List>)
        return list->rowRect(row).center();
    else
        return list->visualItemRect(list->item(row)).center();
}

// Starts a drag by a real press on `row` and a move with the button held.
template <class List>
inline void pressAndMove(List *list, int row)
{
    const QPoint at = rowCentre(list, row);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    const int far = QApplication::startDragDistance() + 8;
    QTest::mouseMove(list->viewport(), at + QPoint(far / 2, 2));
    QTest::mouseMove(list->viewport(), at + QPoint(far, 4));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at + QPoint(far, 4));
}

// Delivers enter, a move over each of `path`, and the drop at the last point.
inline void deliver(QWidget *target, const QMimeData *mime, const QList<QPoint> &path)
{
    QDragEnterEvent enter(path.first(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    for (const QPoint &p : path) {
        QDragMoveEvent move(p, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    QDropEvent drop(QPointF(path.last()), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// Answers the next pop-up menu: records its texts ("-" for a separator) and chooses `choose`
// (or dismisses the menu when it is empty or not there).
struct MenuAnswer
{
    QStringList texts;
    bool shown = false;
    void arm(QObject *context, const QString &choose = QString())
    {
        QTimer::singleShot(0, context, [this, choose] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            for (QAction *a : menu->actions())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            for (QAction *a : menu->actions()) {
                if (!choose.isEmpty() && a->text() == choose) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
    }
};

} // namespace LibraryTestUi
