#pragma once
// The "Filter Templates" window: whole programs kept as filter templates in a row grid, added
// from the edit program (ADD), from the first four user and factory banks or a template file
// (LOAD FROM...), saved as a file (SAVE), copied and pasted through the panel's clipboard slot of
// the filter section, deleted or cleared (EDIT). SEND (or every choice in "Auto Send") pastes the
// chosen template's filter section into the edit program, clamped to the parameters' ranges,
// shows it and sends it as one edit-buffer dump. Nothing here asks or tells: a refused action
// is silent. The store "rir5fltlib.ini" is read when the window is made and written at quit.
#include "templates/ui/TemplateWindow.h"

class FltGridCont;
class QvLBut;

namespace Flt_Lib_Win {

class Window : public TemplateWindow
{
    Q_OBJECT
public:
    static constexpr int InitialWidth = 414;
    static constexpr int InitialHeight = 314;

    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    QvLBut *ButAdd() const { return m_add; }
    QvLBut *ButLoad() const { return m_load; }
    QvLBut *ButSave() const { return m_save; }
    QvLBut *ButEdit() const { return m_edit; }
    FltGridCont *FltGrid() const;

    void Send_Flt();
    void PreLoad_Lib();
    // The store's container, for the store file and the quit sequence.
    static QByteArray PreSave_Lib();

    void ButAdd_Changed();
    void ButLoad_PopMenu(int index);
    void ButSave_Changed();
    void ButEdit_PopMenu(int index);

    // The store into the grid (once, at creation).
    void Event_Open();

protected:
    void sendSelected() override { Send_Flt(); }
    QColor faceFill() const override;

private:
    QvLBut *button(const QString &caption, const QRect &r, const QString &tip);
    void addBank(int row);

    QvLBut *m_add = nullptr;
    QvLBut *m_load = nullptr;
    QvLBut *m_save = nullptr;
    QvLBut *m_edit = nullptr;
};

// The one window, made (opened and shown) on first use.
Window *Flt_Lib_Win();
// The main window's Templates › "Filter Templates": the window on screen and in front.
void ShowMe();
// The window when it exists, else null (nothing is created).
Window *existing();

// What the rest of the application asks of the window (wired in the application):
// the quit sequence's store: writes "rir5fltlib.ini" when the window was made in this run (also
// while it is hidden); false, told with the file and the reason, when the write failed.
bool saveStoreAtQuit();
// The template loader's records, appended through the window's grid (made when needed).
void addLoadedTemplate(const QByteArray &record);

} // namespace Flt_Lib_Win
