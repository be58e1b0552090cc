#pragma once
// The speech-mode list of the global-settings pane: one live row per global setting, read from
// its descriptor; the wheel steps a setting through its drawn control's gesture.
#include "speech/ui/SpeechParLists.h"

// The instrument's global settings of group 77 among globals 0..31: "(g) name value".
class GLB_PAR_Class : public SpeechParList
{
    Q_OBJECT
public:
    static constexpr qint64 GlobalGroup = 77;
    static constexpr qint64 LastScanned = 31;

    explicit GLB_PAR_Class(QWidget *parent = nullptr);

    void Load_ALL();
    void set_Main_val(qint64 g) { refreshRow(g); }
    static QString get_MAIN_LV(qint64 g);
    static QString get_MAIN_EQ(qint64 g);

protected:
    QString rowText(qint64 n) const override;
    QString spokenText(qint64 n) const override;
    qint64 groupOf(qint64 n) const override;
    QString title() const override;
    bool stepItem(qint64 n, int delta) override;
};
