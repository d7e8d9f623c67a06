// The start-up room's header by the path the service probe, still beside the rooms, includes.
#pragma once

#include "platform/qt/start/start_up.h"
