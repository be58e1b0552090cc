/*
 * Builds a pop-up of preset names in list order and turns any negative answer into -1.
 */
#include "performance/ui/PadPresetPopup.h"

#include "performance/PadPresetClass.h"
#include "widgets/PopupMenu.h"

namespace PadPresetPopup {

qint64 Select_Preset(const PadPresetClass &presets, const QPoint &at)
{
    QList<PopupEntry> entries;
    const QList<QByteArray> &names = presets.names();
    for (int i = 0; i < names.size(); ++i)
        entries.append(PopupEntry{QString::fromLatin1(names.at(i)), i, false});
    const int chosen = PopupMenu::show(entries, at);
    // Set_Preset ignores -1, so a dismissal changes nothing.
    return chosen < 0 ? -1 : chosen;
}

} // namespace PadPresetPopup
