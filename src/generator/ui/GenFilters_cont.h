#pragma once
// The parameter-exclusion panel: the generator engine's parameter list with a mark per entry,
// a column of LEDs that exclude whole parameter groups (and the program name), "Reset All",
// and "Add to Lib" / "Write" for the edit program. It owns its host's engine (GEN_OBJ); every
// change goes straight into the engine's blocks and is reported with Changed.
#include "core/GeneratParClass.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

class GenParGrid;
class LedCheckClass;
class LscrollClass;
class QvLBut;

class GenFilters_cont : public QWidget
{
    Q_OBJECT
public:
    explicit GenFilters_cont(QWidget *parent = nullptr);
    ~GenFilters_cont() override;

    // The host's engine; exists once the panel has opened.
    std::unique_ptr<GeneratParClass> GEN_OBJ;

    // Runs the opening once (engine, layout, list); done on the first show when the host has
    // not called it.
    void open();
    bool isOpened() const { return m_opened; }

    // Controls.
    GenParGrid *PPGrid() const { return m_grid; }
    LscrollClass *LS() const { return m_scroll; }
    QvLBut *ResetBut() const { return m_reset; }
    QvLBut *BUT_ADD() const { return m_add; }
    QvLBut *BUT_WRITE() const { return m_write; }
    // The LED of an index (0..23, 100); nullptr for an index without one.
    LedCheckClass *EXCLF(int index) const;

    // Applies LED `index` of `group` to its whole group.
    void ExcludeParameters(int index, int group, bool on);
    // Shows the engine's blocks: marks and LED states; raises nothing, changes no block.
    void LoadPref();
    // Fits the panel to a new height; the list ends 10 pixels above the bottom.
    void ResizeMe(int height);
    // Rows from the engine's list: "000" number and the parameter's name.
    void SetParGrid();

    // What the view switching asks of a pane's settings (its InstancePane hooks): read the
    // instance file into the engine (true when taken over; show it with LoadPref), and write it
    // back with the pane's XY-pad record (a record that is not 100 bytes keeps the stored one).
    bool loadInstance(int instance);
    bool saveInstance(int instance, const QByteArray &padRecord);

signals:
    void OpenMe();
    void Changed();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Event_Open();
    void createControls();
    bool coversEntry(int group, int entry) const;
    void PPGrid_CellAction(int row, int column, bool marked);
    void PPGrid_CellClick(int row, int column);
    void PPGrid_MouseWheel();
    void ResetBut_Changed();
    void EXCLF_Clicked(LedCheckClass *led);

    bool m_opened = false;
    GenParGrid *m_grid = nullptr;
    LscrollClass *m_scroll = nullptr;
    QvLBut *m_reset = nullptr;
    QvLBut *m_add = nullptr;
    QvLBut *m_write = nullptr;
    std::map<int, LedCheckClass *> m_leds;
};
