// mapconv: turns lon/lat line extracts of public geographic data into the
// program's map files and map lists.
//
//   mapconv WORKDIR DATADIR
//
// WORKDIR\maps.conf (a copy of tools/mapconv/maps.conf) names each map and
// list.  WORKDIR also holds what rebuild-maps extracted: per map NAME.shore.txt, NAME.state.txt,
// NAME.nation.txt and NAME.river.txt from GSHHG, and for all maps
// county-lines.txt, county-labels.csv and towns.csv from the R maps package.
// The maps go to DATADIR\MAPS, the lists to DATADIR\MAPLISTS, and what was
// done (or what went wrong) to WORKDIR\mapconv.log.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "geometry.h"
#include "maps/map_format.h"

namespace mapconv {
namespace {

// Colours by the classes the drawing switches know.
constexpr int kCountyColour = 6;   // borders switch
constexpr int kWaterColour = 3;    // water switch: rivers and lake shores
constexpr int kShoreColour = 11;   // sea coast, always drawn (dims to 3)
constexpr int kStateColour = 14;   // dims to 6
constexpr int kNationColour = 15;  // dims to 7

constexpr double kPi = 3.14159265358979;

// One "map" row of maps.conf. The name is also the output file name and the key by which lists
// refer to the map.
struct MapSpec {
  std::string name;
  std::string format;
  Box box;
  bool counties = false;
  double min_town_pop = 0;
  std::string title;
};

// One "list" row of maps.conf: the suffix completes the file name MAPLIST.suffix, and the maps
// appear in the file in the order given here.
struct ListSpec {
  std::string suffix;
  double lat = 0, lon = 0, range = 0;
  std::vector<std::string> maps;
};

// Lines drawn in one colour under one name. The order of the layers is the order in which BuildMap
// puts their lines into the map.
struct Layer {
  int colour = 0;
  double weight = 1;  // tolerance multiplier: the larger, the coarser
  std::string name;
  std::vector<GeoLine> lines;
};

// One row of towns.csv, with longitude already turned to west positive. A capital value other than
// 0 exempts the town from the map's population limit, and 1 or 2 also widens its range.
struct Town {
  std::string name;
  double pop = 0, lat = 0, lon = 0;
  int capital = 0;
};

struct County {
  std::string label;
  double lat = 0, lon = 0;
};

// Gathers messages in memory; Run writes them out in one go, on success as well as on failure.
class Log {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// Splits at blanks outside quotes and drops the quote marks, which may open in mid-word:
// title="Two Words" gives the single word title=Two Words. The flag `any` lets an empty pair of
// quotes count as a word.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// Returns one part more than there are separators, so empty fields keep their place and an empty
// text gives one empty part. Quotes have no meaning here.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == sep) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// Rows with another first word, or with fewer than two words, are passed over. A bad box or
// default view stops the reading and returns false, with the reason in the log.
bool ReadConf(const std::vector<std::string>& lines, std::vector<MapSpec>& maps,
              std::vector<ListSpec>& lists, Log& log) {
  for (const std::string& raw : lines) {
    std::string line = core::Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> words = Words(line);
    if (words.size() < 2) continue;
    std::map<std::string, std::string> keys;
    for (std::size_t i = 2; i < words.size(); ++i) {
      std::size_t eq = words[i].find('=');
      // Cuts at the first equals sign, so a value may contain more of them. If a key is repeated,
      // the last one wins.
      if (eq != std::string::npos) keys[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    if (words[0] == "map") {
      MapSpec m;
      m.name = words[1];
      m.format = keys["format"];
      // The order is north/west/south/east with west positive: 60/10/50/-5 runs from 60 down to 50
      // north and from 10 west to 5 east. A missing box splits into one part and is refused below.
      std::vector<std::string> box = Split(keys["box"], '/');
      if (box.size() != 4) {
        log.Add("bad box for " + m.name);
        return false;
      }
      m.box = {core::Val(box[0]), core::Val(box[1]), core::Val(box[2]), core::Val(box[3])};
      m.counties = keys["counties"] == "yes";
      m.min_town_pop = core::Val(keys["towns"]);
      m.title = keys["title"];
      maps.push_back(m);
    } else if (words[0] == "list") {
      ListSpec l;
      l.suffix = words[1];
      std::vector<std::string> view = Split(keys["default"], '/');
      if (view.size() != 3) {
        log.Add("bad default view for list " + l.suffix);
        return false;
      }
      l.lat = core::Val(view[0]);
      l.lon = core::Val(view[1]);
      l.range = core::Val(view[2]);
      l.maps = Split(keys["maps"], ',');
      lists.push_back(l);
    }
  }
  return true;
}

// GMT's and our R dump's multi-segment text: ">" starts a line, then
// "lon<TAB>lat" per point, east positive.  `level` keeps the segment's
// GSHHG level ("Level 2" is a lake shore) for the shore files.
std::vector<GeoLine> ReadSegments(const std::vector<std::string>& text, std::vector<int>* levels) {
  // Wherever a line is added, a level is added too if the caller asked for them, so both vectors
  // keep the same length and share an index.
  std::vector<GeoLine> lines;
  for (const std::string& row : text) {
    if (row.empty()) continue;
    if (row[0] == '>') {
      lines.emplace_back();
      if (levels) {
        int at = core::InStr(row, "Level ");
        // InStr counts from 1 and gives 0 for no match. In "> Level 2" the match is at 3, so the
        // number is read from position 9. A header without a level counts as level 1.
        levels->push_back(at ? static_cast<int>(core::Val(core::Mid(row, at + 6))) : 1);
      }
      continue;
    }
    // Points ahead of the first ">" row still need a line to go into.
    if (lines.empty()) {
      lines.emplace_back();
      if (levels) levels->push_back(1);
    }
    std::size_t gap = row.find_first_of(" \t");
    if (gap == std::string::npos) continue;
    double lon = core::Val(row.substr(0, gap));
    double lat = core::Val(row.substr(gap));
    // Brings 0 to 360 degrees into -180 to 180 before the sign is turned: 350 becomes -10 and is
    // stored as 10, meaning 10 west.
    if (lon > 180) lon -= 360;
    lines.back().push_back({-lon, lat});
  }
  return lines;
}

// Labels print on an opaque background, so each range shows only as many
// towns as leave the map readable: the bigger the town, the farther out.
double TownRange(const Town& t) {
  double r = 32;
  if (t.pop >= 2000000) {
    r = 1024;
  } else if (t.pop >= 700000) {
    r = 512;
  } else if (t.pop >= 250000) {
    r = 256;
  } else if (t.pop >= 100000) {
    r = 128;
  } else if (t.pop >= 50000) {
    r = 64;
  }
  // Capital 1 gets the widest range whatever its population. Capital 2 gets at least 256 but keeps
  // a larger range earned by size, such as 512 for 700,000 people.
  if (t.capital == 1) r = 1024;
  if (t.capital == 2) r = std::max(r, 256.0);
  return r;
}

// Map units per degree: as fine as the format's coordinates allow.
double ChooseScale(const MapSpec& m, maps::MapFormat format) {
  double width = m.box.west - m.box.east;
  double height = m.box.north - m.box.south;
  // The 2 taken off leaves room for the one unit by which BuildMap shifts every x.
  double limit_x = format == maps::MapFormat::Plain ? 32000 : maps::kMaxPoint3X - 2;
  double limit_y = format == maps::MapFormat::Plain ? 32000 : maps::kMaxPoint3Y;
  double scale = std::min(limit_x / width, limit_y / height);
  if (format == maps::MapFormat::Plain) scale = std::min(scale, 2000.0);
  // Rounds down to two significant digits, so the limits still hold. A plain map 17 degrees wide
  // and 10 high allows 1882 units; the step is 100 and the scale 1800.
  double step = std::pow(10.0, std::floor(std::log10(scale)) - 1);
  return std::floor(scale / step) * step;
}

struct Built {
  maps::MapSource source;
  double tolerance = 0;
};

// Projects the lines once, then thins them with growing tolerance until the map's record count is
// within maps::kMaxPoints. The tolerance used is returned for the log.
Built BuildMap(const MapSpec& m, maps::MapFormat format, const std::vector<Layer>& layers,
               std::vector<maps::MapLabel> labels) {
  Built built;
  maps::MapSource& s = built.source;
  s.scale = ChooseScale(m, format);
  s.lat = m.box.north;
  s.lon = m.box.west + 1 / s.scale;  // keeps every x at 1 or more: x 0 is pen-up
  s.south = m.box.south;
  s.east = m.box.east;
  s.title = m.title;
  s.labels = std::move(labels);

  // Thinning works on the screen's shape: a degree of longitude is drawn
  // shorter than one of latitude.
  double centre = (m.box.north + m.box.south) / 2;
  double x_shape = 1.3714 * std::cos(centre * kPi / 180);
  std::vector<std::vector<PlaneLine>> plane(layers.size());
  for (std::size_t l = 0; l < layers.size(); ++l) {
    for (const GeoLine& g : layers[l].lines) {
      PlaneLine line;
      for (const GeoPoint& p : g)
        line.push_back({(s.lon - p.lon) * s.scale * x_shape, (s.lat - p.lat) * s.scale});
      plane[l].push_back(std::move(line));
    }
  }
  // Builds the complete set of lines for one tolerance from the unthinned plane lines, so each
  // trial starts afresh and does not thin an earlier result further.
  auto make = [&](double tolerance) {
    std::vector<maps::MapPolyline> out;
    for (std::size_t l = 0; l < layers.size(); ++l) {
      double t = tolerance * layers[l].weight;
      for (const PlaneLine& line : plane[l]) {
        double min_x = 1e30, max_x = -1e30, min_y = 1e30, max_y = -1e30;
        for (const PlanePoint& p : line) {
          min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
          min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
        }
        // The larger side decides, so a long flat line stays. A line without points is dropped
        // here too, because its extents remain hugely negative.
        if (std::max(max_x - min_x, max_y - min_y) < 2 * t) continue;  // too small to show
        maps::MapPolyline poly;
        poly.colour = layers[l].colour;
        poly.name = layers[l].name;
        for (const PlanePoint& p : Simplify(line, t)) {
          // Takes the screen shape out again, since the file holds map units; the factor serves
          // only to measure distances.
          maps::Point3 q{static_cast<int>(std::lround(p.x / x_shape)),
                         static_cast<int>(std::lround(p.y))};
          q.x = std::max(q.x, 1);
          q.y = std::max(q.y, 0);
          // Rounding can put neighbouring points on the same unit; the repeat would cost a record
          // and draw nothing.
          if (!poly.points.empty() && poly.points.back().x == q.x && poly.points.back().y == q.y)
            continue;
          poly.points.push_back(q);
        }
        if (poly.points.size() >= 2) out.push_back(std::move(poly));
      }
    }
    return out;
  };
  // Not a pure test: it leaves the lines of the tolerance it tried in the source.
  auto fits = [&](double tolerance) {
    s.lines = make(tolerance);
    return maps::RecordCount(s) <= maps::kMaxPoints;
  };
  double lo = 0.3, hi = 0.3;
  // Doubles hi until the map fits, then halves the gap between lo, which does not fit, and hi,
  // which does. Thirty halvings narrow the gap about a billionfold.
  if (!fits(lo)) {
    while (!fits(hi)) hi *= 2;
    for (int i = 0; i < 30; ++i) {
      double mid = (lo + hi) / 2;
      if (fits(mid)) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    // The last trial may have been one that did not fit, so the lines are rebuilt with the best
    // tolerance found.
    fits(hi);
    built.tolerance = hi;
  } else {
    built.tolerance = lo;
  }
  return built;
}

std::vector<maps::MapLabel> BuildLabels(const MapSpec& m, const std::vector<Town>& towns,
                                        const std::vector<County>& counties) {
  // Inset a little, so that a label at the very edge is not lost to the next map.
  Box inside = m.box;
  // One hundredth of the box's height is taken off all four sides: 0.1 degree for a box 10 degrees
  // high.
  double inset = (m.box.north - m.box.south) * 0.01;
  inside.north -= inset, inside.south += inset, inside.west -= inset, inside.east += inset;
  struct Candidate {
    maps::MapLabel label;
    double rank = 0;
  };
  std::vector<Candidate> candidates;
  for (const Town& t : towns) {
    if (t.pop < m.min_town_pop && t.capital == 0) continue;
    if (!inside.Contains({t.lon, t.lat})) continue;
    double range = TownRange(t);
    // Range decides first and population only breaks ties. Ranges differ by at least 32, which is
    // 3.2 billion in rank, more than a town's population can make up.
    candidates.push_back({{t.name, t.lat, t.lon, range}, range * 1e8 + t.pop});
  }
  if (m.counties) {
    for (const County& c : counties) {
      if (!inside.Contains({c.lon, c.lat})) continue;
      // Rank 1 places counties behind every town, so they are the first to go when the labels
      // exceed the limit.
      candidates.push_back({{c.label, c.lat, c.lon, 128}, 1});
    }
  }
  // The stable sort keeps entries of equal rank in the order they were read, which for the
  // counties is their file order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.rank > b.rank; });
  std::vector<maps::MapLabel> labels;
  for (const Candidate& c : candidates) {
    if (labels.size() >= static_cast<std::size_t>(maps::kMaxLabels)) break;
    labels.push_back(c.label);
  }
  return labels;
}

// Half-size of the ground a map covers as the map list counts it: 60 to the
// degree of latitude, 45 x cos(latitude) to the degree of longitude, less
// the screen's margin so that a view the list says fits is all on the map.
double Extent(const Box& b) {
  double centre = (b.north + b.south) / 2;
  double h = (b.north - b.south) / 2 * 60;
  double w = (b.west - b.east) / 2 * 45 * std::cos(centre * kPi / 180);
  // The smaller half counts, so the view fits both ways, and the result is cut down, not rounded.
  // For 60 to 50 north and 10 west to 10 east, h is 300 and w about 258.1, giving 245.8.
  return std::floor(std::min(h, w) / 1.05 * 10) / 10;
}

// Rounds the number before turning it into text: 52.34567 with 3 decimals becomes 52.346.
std::string Fixed(double v, int decimals) {
  std::string text =
      core::ShortestNumber(std::round(v * std::pow(10, decimals)) / std::pow(10, decimals));
  return text;
}

// Reads the configuration and the shared tables, then builds and writes each map, and last the
// lists. The result is the exit code: 0, or 1 after the first failure, which leaves the files
// already written in place.
int Run(const std::string& work_dir, const std::string& data_dir) {
  core::Files work(work_dir);
  core::Files data(data_dir);
  Log log;
  // Writes the log at once and returns 1, so that callers can leave Run with it in one statement.
  auto fail = [&](const std::string& why) {
    log.Add("FAILED: " + why);
    work.WriteLines("mapconv.log", log.Lines());
    return 1;
  };

  std::vector<std::string> conf_lines;
  if (work.ReadLines("maps.conf", conf_lines) != core::FileStatus::Ok)
    return fail("cannot read maps.conf");
  std::vector<MapSpec> specs;
  std::vector<ListSpec> lists;
  if (!ReadConf(conf_lines, specs, lists, log)) return fail("bad configuration");

  std::vector<std::string> text;
  std::vector<Town> towns;
  if (work.ReadLines("towns.csv", text) != core::FileStatus::Ok) return fail("no towns.csv");
  for (const std::string& row : text) {
    std::vector<std::string> f = Split(row, ',');
    if (f.size() < 5) continue;
    // The columns are name, population, latitude, longitude and capital. The file counts east as
    // positive, so the sign is turned to match the boxes.
    towns.push_back({f[0], core::Val(f[1]), core::Val(f[2]), -core::Val(f[3]),
                     static_cast<int>(core::Val(f[4]))});
  }
  std::vector<County> counties;
  if (work.ReadLines("county-labels.csv", text) != core::FileStatus::Ok)
    return fail("no county-labels.csv");
  for (const std::string& row : text) {
    std::vector<std::string> f = Split(row, ',');
    if (f.size() < 4) continue;
    counties.push_back(
        {core::Left(f[0] + "_" + f[1], maps::kLabelWidth), core::Val(f[2]), -core::Val(f[3])});
  }
  std::vector<GeoLine> county_lines;
  if (work.ReadLines("county-lines.txt", text) != core::FileStatus::Ok)
    return fail("no county-lines.txt");
  // Read once for all maps; each map that wants counties clips its own copy.
  county_lines = ReadSegments(text, nullptr);

  data.MakeDirectory("MAPS");
  data.MakeDirectory("MAPLISTS");
  std::map<std::string, std::string> entries;  // map name -> map list entry
  for (const MapSpec& m : specs) {
    // A format other than plain or compressed, or none at all, selects LineFormat.
    maps::MapFormat format = m.format == "plain"        ? maps::MapFormat::Plain
                             : m.format == "compressed" ? maps::MapFormat::Compressed
                                                        : maps::MapFormat::LineFormat;
    // The extracts are named by the part before the first dot: for NORTH.MAP the shore file is
    // NORTH.shore.txt.
    std::string stem = core::Left(m.name, static_cast<int>(m.name.find('.')));
    std::vector<Layer> layers;
    // Reads one extract and appends its layer, or returns false if it cannot be read. The shore
    // file yields two layers with colours, weights and names of their own, so the other arguments
    // are ignored for it.
    auto layer = [&](const std::string& file, int colour, double weight,
                     const std::string& name) -> bool {
      std::vector<std::string> rows;
      if (work.ReadLines(stem + "." + file + ".txt", rows) != core::FileStatus::Ok) return false;
      if (file == "shore") {
        std::vector<int> levels;
        std::vector<GeoLine> all = ReadSegments(rows, &levels);
        Layer sea{kShoreColour, 1.0, "coast", {}};
        Layer lakes{kWaterColour, 1.2, "lake", {}};
        for (std::size_t i = 0; i < all.size(); ++i)
          (levels[i] == 2 ? lakes : sea).lines.push_back(all[i]);
        for (Layer* l : {&lakes, &sea}) {
          // Clipping has to come first: it discards segments without points, which JoinLines could
          // not index, and keeps lines outside the box from being chained.
          l->lines = JoinLines(ClipToBox(l->lines, m.box));
          layers.push_back(std::move(*l));
        }
        return true;
      }
      layers.push_back(
          {colour, weight, name, JoinLines(ClipToBox(ReadSegments(rows, nullptr), m.box))});
      return true;
    };
    // County lines go in first, followed by rivers, lakes, coast, state lines and national
    // borders.
    if (m.counties)
      layers.push_back(
          {kCountyColour, 1.5, "county line", JoinLines(ClipToBox(county_lines, m.box))});
    if (!layer("river", kWaterColour, 1.3, "river")) return fail("no river extract for " + m.name);
    if (!layer("shore", 0, 0, "")) return fail("no shore extract for " + m.name);
    if (!layer("state", kStateColour, 0.8, "state line"))
      return fail("no state extract for " + m.name);
    if (!layer("nation", kNationColour, 0.8, "national border"))
      return fail("no border extract for " + m.name);

    Built built = BuildMap(m, format, layers, BuildLabels(m, towns, counties));
    if (data.WriteLines("MAPS\\" + m.name, maps::WriteMapLines(built.source, format)) !=
        core::FileStatus::Ok) {
      return fail("cannot write " + m.name);
    }
    double lat = (m.box.north + m.box.south) / 2;
    double lon = (m.box.west + m.box.east) / 2;
    // Entered only after the map file has been written, under the full name that the lists use.
    entries[m.name] = m.name + "," + Fixed(lat, 3) + "," + Fixed(lon, 3) + "," +
                      Fixed(Extent(m.box), 1) + ", " + m.title + " (" +
                      std::string(maps::FormatLine(format)) + ")";
    log.Add(m.name + ": " + std::string(maps::FormatLine(format)) + ", scale " +
            core::ShortestNumber(built.source.scale) + ", records " +
            std::to_string(maps::RecordCount(built.source)) + ", labels " +
            std::to_string(built.source.labels.size()) + ", thinning " + Fixed(built.tolerance, 2) +
            " units");
  }

  // Runs after all maps are done, because each list row is looked up among the entries they left.
  for (const ListSpec& l : lists) {
    std::vector<std::string> out;
    out.push_back(core::ShortestNumber(l.lat) + " Default view latitude" +
                  (l.suffix == "USA" ? ", the DEFAULT map list" : ""));
    out.push_back(core::ShortestNumber(l.lon) + " Default view longitude, west positive");
    out.push_back(core::ShortestNumber(l.range) + " Default view range");
    out.push_back("0 Not used");
    out.push_back("Map list " + l.suffix +
                  ": maps made by tools/mapconv from GSHHG shorelines, borders");
    out.push_back("and rivers and from the county lines and towns of the R maps package.");
    out.push_back("Entries: map file, centre latitude, centre longitude (west positive), extent.");
    out.push_back("* BEGIN *");
    for (const std::string& name : l.maps) {
      auto it = entries.find(name);
      // Checked before the list is written, so a wrong name produces no partial list file.
      if (it == entries.end()) return fail("list " + l.suffix + " names unknown map " + name);
      out.push_back(it->second);
    }
    if (data.WriteLines("MAPLISTS\\MAPLIST." + l.suffix, out) != core::FileStatus::Ok) {
      return fail("cannot write MAPLIST." + l.suffix);
    }
    log.Add("MAPLIST." + l.suffix + ": " + std::to_string(l.maps.size()) + " maps");
  }
  work.WriteLines("mapconv.log", log.Lines());
  return 0;
}

}  // namespace
}  // namespace mapconv

// A wrong argument count gives 2, which tells it apart from the 1 of a failed run; no log is
// written then.
int main(int argc, char** argv) {
  if (argc != 3) return 2;
  return mapconv::Run(argv[1], argv[2]);
}
