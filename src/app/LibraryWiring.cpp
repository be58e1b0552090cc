// The library's place in the running editor: its start and quit steps (drag controller,
// curtain picture, library), the category names and menu, the copy buffer, the follow-ups of the
// edit-buffer dump, the SysEx import of the file menus, and the bank selection of its lists.
#include "LibraryWiring.h"

#include "core/Services.h"
#include "editor/PanelHooks.h"
#include "library/LibraryHooks.h"
#include "library/LibraryServices.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/CurtContainer.h"
#include "sysex/ui/PopMenu.h"

#include <QCursor>
#include <QStringList>

namespace LibraryWiring {

void connect()
{
    LibraryServices::install();
    Services::makeCurtain = [] { Bank_Module::make_COURTAIN(10, 10); };
    // The category menu of the store offers the sixteen named categories at the pointer.
    LibraryHooks::popCategory = [] {
        QStringList names;
        for (int n = 0; n < Library_Class::NamedCategories; ++n)
            names << NewLibrary_Module::PLIB().Cat_Label[n];
        const QPoint at = QCursor::pos();
        return Program_Module::PopMenu(names, at.x(), at.y());
    };
    LibraryHooks::selectBankProgram = [](qint64 bank, qint64 slot, bool send) {
        PanelHooks::selectBankProgram(bank, slot, send);
    };
}

} // namespace LibraryWiring
