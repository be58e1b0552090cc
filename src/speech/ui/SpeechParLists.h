#pragma once
// The parameter lists of speech mode, one row per parameter ("label value"): the program's
// parameters (LIST_PAR_Class, in the speech program view) and the instrument's global settings
// (GLB_PAR_Class in globals/ui, in the global-settings pane). They share the row maps, the spoken focus and
// selection and the wheel, which steps the selected item through its descriptor; they differ
// in their source and texts. Every row is live: its text is read from the item's descriptor
// whenever it is drawn or spoken, so a value changed by a dump, the wire or an edit never
// leaves a row reading an old value.
#include "speech/ui/SpeechListBox.h"

#include <array>

class SpeechParList : public SpeechListBox
{
    Q_OBJECT
public:
    // Rows 0..200 and item numbers 0..200; anything outside is not listed.
    static constexpr int MapSize = 201;

    explicit SpeechParList(QWidget *parent = nullptr);

    // Appends the row of item n and records it in the maps (k, a running count, has no effect).
    void Add_Param(qint64 n, qint64 k);
    // Speaks the selected item.
    void Action();
    // Raises show_Values with the selected item; nothing with no row selected.
    void ShowValues();
    // Repaints the row of item n when the list shows n there.
    void refreshRow(qint64 n);

    // The maps (0 outside their range).
    qint64 Par_to_List(qint64 n) const { return at(m_parToList, n); }
    qint64 List_to_Par(qint64 row) const { return at(m_listToPar, row); }
    qint64 List_Group(qint64 row) const { return at(m_listGroup, row); }
    // The item shown in the selected row, or -1.
    qint64 selectedItem() const;

signals:
    void Hide_Par_List();
    void show_Values(qint64 n);

protected:
    virtual QString rowText(qint64 n) const = 0;
    virtual QString spokenText(qint64 n) const = 0;
    virtual qint64 groupOf(qint64 n) const = 0;
    virtual QString title() const = 0;
    // One wheel step of item n's descriptor; its answer.
    virtual bool stepItem(qint64 n, int delta) = 0;

    QString liveText(qint64 n) const override { return rowText(n); }
    void Event_Change() override;
    void Event_GotFocus() override;
    bool Event_MouseWheel(int delta) override;

private:
    using Map = std::array<qint64, MapSize>;
    static qint64 at(const Map &m, qint64 i) { return i >= 0 && i < MapSize ? m[size_t(i)] : 0; }

    Map m_parToList{};
    Map m_listToPar{};
    Map m_listGroup{};
};

// The program's parameters: all of 1..189, or one group.
class LIST_PAR_Class : public SpeechParList
{
    Q_OBJECT
public:
    static constexpr qint64 LastListed = 189;
    // Groups are looked for up to here, so that "KEY SPLIT", "CLOCK" and "ARP" have rows.
    static constexpr qint64 GroupScanLimit = 189;

    explicit LIST_PAR_Class(QWidget *parent = nullptr);

    void Load_ALL();
    void Load_GROUP(qint64 group);
    void set_Param_val(qint64 n) { refreshRow(n); }
    void set_Program_par();

signals:
    void set_Program();

protected:
    QString rowText(qint64 n) const override;
    QString spokenText(qint64 n) const override;
    qint64 groupOf(qint64 n) const override;
    QString title() const override;
    bool stepItem(qint64 n, int delta) override;
};
