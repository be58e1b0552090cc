#pragma once
// The library's category boxes and their rename field as both bank managers (the bank manager
// window and the speech bank view) run them: the boxes' handlers, the category name menu and
// the rename field. A window takes them by deriving from BankCategoryBoxes<itself> and making
// it a friend; it provides its category boxes (m_catBox), library list (m_libGrid), rename field
// (m_catText), notice line (m_notifyT), background (m_background), CatToChange, the redraws
// DISPLAY_BANK and DISPLAY_CATS, and categoryRenamed(cat, name) for whatever else it tells.
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/BankLibraryOps.h"
#include "library/ui/CatBox_Class.h"
#include "library/ui/ListBox_ProgLib_Class.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <iterator>

template <class Window>
class BankCategoryBoxes
{
public:
    QString CatBox_getNumOfItems(int cat) { return w().m_libGrid->fun_getCatSizeString(cat); }
    QString CatBox_GetCaption(int cat) { return NewLibrary_Module::PLIB().Cat_Label[size_t(cat)]; }
    qint64 CatBox_getCurCat() { return NewLibrary_Module::PLIB().Current_Cat; }
    QColor CatBox_getBackColor() { return w().m_background; }

    void CatBox_MouseDown_Name(int cat)
    {
        Window &win = w();
        if (!win.m_libGrid->isEnabled())
            return;
        if (win.m_catText->isVisible() && cat != win.CatToChange)
            CatText_Hide();
        win.m_libGrid->Select_CurCat(cat);
    }

    void CatBox_MouseDown_NUM(int cat)
    {
        Window &win = w();
        if (!win.m_libGrid->isEnabled())
            return;
        CatText_Hide();
        win.m_libGrid->Cur_MoveTo = cat;
    }

    void CatBox_PopUp_Name(int cat, int x, int y)
    {
        using BankLibraryOps::CategoryChoice;
        Window &win = w();
        CatBox_Class *box = win.m_catBox[size_t(cat)];
        switch (BankLibraryOps::categoryMenu(cat, box->mapToGlobal(QPoint(x, y)))) {
        case CategoryChoice::Pasted:
        case CategoryChoice::Cleared:
            win.DISPLAY_CATS();
            break;
        case CategoryChoice::Rename:
            win.CatToChange = cat;
            CatText_Show();
            break;
        case CategoryChoice::Reset:
            RenameCategory(NewLibrary_Module::Default_Category(cat), cat);
            break;
        case CategoryChoice::None:
            break;
        }
    }

    void CatBox_Notify(int cat, const QString &text)
    {
        w().m_notifyT->setText(text + NewLibrary_Module::PLIB().Cat_Label[size_t(cat)]);
    }

    // The box passes on program drags only; the shared step refuses any that is no longer live.
    void CatBox_DropObject(int cat, const QString &tag)
    {
        BankLibraryOps::dropOnCategory(*w().m_libGrid, cat, tag);
    }

    // The rename field over the category box CatToChange (the first box, "All", is never renamed).
    void CatText_Show()
    {
        Window &win = w();
        const qint64 c = win.CatToChange;
        if (c < 1 || c >= qint64(std::size(win.m_catBox)))
            return;
        BankLibraryOps::openCategoryField(*win.m_catText, *win.m_catBox[size_t(c)], c);
    }

    void CatText_Hide()
    {
        Window &win = w();
        if (!win.m_catText->isVisible())
            return;
        const QString text = win.m_catText->text();
        // Hidden first: the redisplays below must not see an open field (and so close it again).
        win.m_catText->hide();
        RenameCategory(text, win.CatToChange);
    }

    void RenameCategory(const QString &name, qint64 cat)
    {
        const QString stored = BankLibraryOps::RenameCategory(name, cat);
        if (stored.isNull())
            return;
        Window &win = w();
        if (cat >= 0 && cat < qint64(std::size(win.m_catBox)) && win.m_catBox[size_t(cat)] != nullptr)
            win.m_catBox[size_t(cat)]->refreshMe();
        win.DISPLAY_BANK();
        win.DISPLAY_CATS();
        win.categoryRenamed(cat, stored);
    }

protected:
    // Binds category box `index` to this window's handlers of the names above.
    void bindCategoryBox(CatBox_Class &box, int index)
    {
        CatBox_Class::Host &h = box.host();
        h.getNumOfItems = [this, index] { return CatBox_getNumOfItems(index); };
        h.GetCaption = [this, index] { return CatBox_GetCaption(index); };
        h.getCurCat = [this] { return CatBox_getCurCat(); };
        h.getBackColor = [this] { return CatBox_getBackColor(); };
        h.MouseDown_Name = [this, index] { CatBox_MouseDown_Name(index); };
        h.MouseDown_NUM = [this, index] { CatBox_MouseDown_NUM(index); };
        h.PopUp_Name = [this, index](int x, int y) { CatBox_PopUp_Name(index, x, y); };
        h.Notify = [this, index](const QString &text) { CatBox_Notify(index, text); };
        h.drop = [this, index](const QString &tag) { CatBox_DropObject(index, tag); };
    }

private:
    Window &w() { return static_cast<Window &>(*this); }
};
