#pragma once

// Everything of the Object Server stand-in in one include.
#include "lns/componentapps.h"
#include "lns/configproperty.h"
#include "lns/demonetwork.h"
#include "lns/device.h"
#include "lns/devicesimulation.h"
#include "lns/error.h"
#include "lns/extensions.h"
#include "lns/interfacefile.h"
#include "lns/lonmarkobject.h"
#include "lns/network.h"
#include "lns/networkvariable.h"
#include "lns/objectserver.h"
#include "lns/system.h"
#include "lns/templates.h"
#include "lns/valueformats.h"
