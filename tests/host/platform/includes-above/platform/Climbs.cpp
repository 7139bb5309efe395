// Climbs out of platform/ by a relative path.
#include "../common/KeyValueFile.h"
