/*
 * Reads a new GpsPeriod through the shared line prompt and raises low values, so an answer of 10
 * is stored as 30.
 */
#include "objects/uplink.h"

#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"

namespace objects {

void AskUplinkRate(Program& p) {
  auto& c = p.config;
  std::string answer;
  double seconds = c.GpsPeriod;
  std::string prompt =
      "Enter desired DR'ed OBJect uplink rate in secs (" + core::ShortestNumber(c.GpsPeriod) + ") ";
  core::PromptInput(p, answer, seconds, prompt);
  c.GpsPeriod = seconds < 30 ? 30 : seconds;
}

}  // namespace objects
