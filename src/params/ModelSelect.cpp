/*
 * Holds the process-wide model number that decides which LFO rows prep_LFO builds.
 */
#include "params/ModelSelect.h"

namespace ModelSelect {
qint64 MODEL_ID = 0;
}
