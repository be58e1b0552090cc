#pragma once
// The row grid of the filter templates: the template grid on the filter store, with its own
// column style (number and name at the left, category below them, two short columns at x 180).
// FltTemp_Add / FltTemp_Delete / FltTemp_Reset are the only changes of the filter store.
#include "templates/ui/SeqGridCont.h"

class FltGridCont : public SeqGridCont
{
    Q_OBJECT
public:
    explicit FltGridCont(QWidget *parent = nullptr);

    void Set_Style() override;

    bool FltTemp_Add(const QByteArray &data) { return SeqTemp_Add(data); }
    void FltTemp_Delete() { SeqTemp_Delete(); }
    void FltTemp_Reset() { SeqTemp_Reset(); }
};
