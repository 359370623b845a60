#pragma once
// All mutable program state: one state struct per subsystem and the platform it runs on.
// Tests build a fresh Program each, so nothing mutable lives anywhere else.

#include "config/state.h"
#include "core/platform.h"
#include "core/state.h"
#include "decode/state.h"
#include "devices/state.h"
#include "display/state.h"
#include "maps/state.h"
#include "messaging/state.h"
#include "objects/state.h"
#include "radio/state.h"
#include "stations/state.h"

struct Program {
  explicit Program(core::Platform& platform_in) : platform(platform_in) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  core::Platform& platform;
  core::State core;
  config::State config;
  decode::State decode;
  stations::State stations;
  messaging::State messaging;
  radio::State radio;
  devices::State devices;
  maps::State maps;
  display::State display;
  objects::State objects;
};
