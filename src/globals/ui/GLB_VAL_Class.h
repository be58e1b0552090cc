#pragma once
// The speech-mode list of one global setting's values, applied through the setting's drawn
// control (shown on the pane and sent as an edit would be).
#include "speech/ui/SpeechValLists.h"

class GLB_VAL_Class : public SpeechValList
{
    Q_OBJECT
public:
    explicit GLB_VAL_Class(QWidget *parent = nullptr);

protected:
    bool exists(qint64 n) const override;
    qint64 minOf(qint64 n) const override;
    qint64 maxOf(qint64 n) const override;
    qint64 valueOf(qint64 n) const override;
    QString textOf(qint64 n, qint64 v) const override;
    QString apply(qint64 n, qint64 v) override;
};
