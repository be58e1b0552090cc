#include "menus/ui/ToolWindowMenus.h"

#include "menus/Menu_Generic.h"
#include "menus/ui/Menus.h"
#include "midi/MIDI_Module.h"

#include <QPointer>
#include <QWidget>

namespace ToolWindowMenus {

void install(QWidget *window)
{
    Menus::setMenuBar(window, Menu_Generic::Menu_Generic());
    QPointer<QWidget> guarded(window);
    // Exit asks the window to close; its own close handling decides the rest.
    Menus::addHandler(window, QStringLiteral("FileExit"), [guarded] {
        if (guarded)
            guarded->close();
        return true;
    });
    addSequencerTransport(window);
    Menus::addHandler(window, QStringLiteral("SequencerArpOnOff"), [] {
        MIDI_Module::Toggle_Arp();
        return true;
    });
}

void addSequencerTransport(QWidget *window)
{
    // Play is an index handler although the item carries no Index; the index is not read.
    Menus::addIndexHandler(window, QStringLiteral("SequencerSequencerPlay"), [](int) {
        MIDI_Module::Toggle_SeqPlay();
        return true;
    });
    Menus::addHandler(window, QStringLiteral("SequencerSequencerRecord"), [] {
        MIDI_Module::Toggle_Record();
        return true;
    });
}

} // namespace ToolWindowMenus
