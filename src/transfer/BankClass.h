#pragma once
// A staging bank: 16 programs waiting to be written into one bank of the instrument, one
// program dump after the other as the running transmission (TransmitRun) hands them over.
#include "core/QVL_PROGRAM.h"

#include <QList>
#include <QString>
#include <array>

class BankClass
{
public:
    static constexpr int Programs = 16;

    explicit BankClass(int bank);
    virtual ~BankClass() = default;

    // Programs 0..15 are written to slots 0..15 of the destination bank; a program without a
    // whole record is skipped ("..." in the status line).
    std::array<QVL_PROGRAM, Programs> PRG;
    qint64 INCR = 0;          // next program to write; 16 once the bank is done
    qint64 NumberOfProg = 0;  // dumps a loader put into this bank
    bool Bank_OK = false;     // a loader put at least one program here

    int bankIndex() const { return bank_Index; }
    int sendToBank() const { return send_To_Bank; }

    // Sending: each opens the transmit run modally and returns when it has ended.
    virtual void Write_Bank(int destination, bool startAtOnce);
    virtual void Write_Banks_USER(bool startAtOnce);
    virtual void Write_Banks_FACTORY(bool startAtOnce);
    virtual void Write_Banks_ALL(bool startAtOnce);
    // Stages the 16 given working programs into staging bank `destination` and sends them there.
    virtual void Write_Bank_Phantom(int destination, bool startAtOnce, const std::array<QVL_PROGRAM, Programs> &phantom);
    virtual void Send_Bank(int destination, bool startAtOnce);
    virtual void Send_Selected(const QList<int> &sources, const QList<int> &destinations, bool startAtOnce);
    virtual void Send_Banks_ALL(bool startAtOnce);

    // Driven by the transmit run: Transmit_Start from the bank's first program, Transmit_Prog
    // hands the next whole one over (the run's sendProgram) or ends the bank (Transmit_End),
    // Transmit_Written follows once that dump left (status, progress, the next program).
    virtual void Transmit_Start(int destination);
    virtual void Transmit_Prog();
    virtual void Transmit_Written();
    virtual void Transmit_End();

    // Captions: "U-1 01"; "Bank USER 1"; "Bank U-1".
    virtual QString get_Prog_Format(int program) const;
    virtual QString get_BankDest_Format(int bank) const;
    virtual QString get_BankDest_Format_sm(int bank) const;

private:
    void CopyFromBank(int bank);

    int bank_Index;
    int send_To_Bank = 0;
};
