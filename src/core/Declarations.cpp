/*
 * Storage for the shared globals; QHEAD stays empty until something assigns it.
 */
#include "core/Declarations.h"

namespace Declarations {

bool GONOT = false;
QByteArray QHEAD;
bool MACX = false;

} // namespace Declarations
