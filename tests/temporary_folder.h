#pragma once

// Moved to tests/support/; kept until the files tests include it from there.
#include "tests/support/temporary_folder.h"
