#include "debugger/listing.h"
