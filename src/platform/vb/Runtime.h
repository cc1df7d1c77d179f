#pragma once
// The runtime stand-in in one include.
#include "platform/vb/Conversion.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
