# Dumps the US county lines, county label anchors and towns from the R maps
# package into plain text for mapconv.  Usage: Rscript extract.R OUTDIR
library(maps)
out <- commandArgs(trailingOnly = TRUE)[1]

write_segments <- function(m, file) {
  con <- file(file, "w")
  breaks <- c(0, which(is.na(m$x)), length(m$x) + 1)
  for (i in seq_len(length(breaks) - 1)) {
    idx <- (breaks[i] + 1):(breaks[i + 1] - 1)
    if (length(idx) < 2) next
    writeLines(">", con)
    writeLines(sprintf("%.5f\t%.5f", m$x[idx], m$y[idx]), con)
  }
  close(con)
}

states <- tolower(state.name)
abbrev <- function(state) state.abb[match(state, states)]

# Lines between counties of one state only: state lines and shores come
# from GSHHG, which draws them better.
con_lines <- list(x = numeric(0), y = numeric(0))
for (s in setdiff(states, c("alaska", "hawaii"))) {
  m <- map("county", s, plot = FALSE, interior = TRUE, boundary = FALSE)
  con_lines$x <- c(con_lines$x, NA, m$x)
  con_lines$y <- c(con_lines$y, NA, m$y)
}
write_segments(con_lines, file.path(out, "county-lines.txt"))

# A county's label sits at the area-weighted centre of its largest piece.
poly <- map("county", plot = FALSE, fill = TRUE)
breaks <- c(0, which(is.na(poly$x)), length(poly$x) + 1)
best <- list()
for (i in seq_len(length(breaks) - 1)) {
  idx <- (breaks[i] + 1):(breaks[i + 1] - 1)
  x <- poly$x[idx]; y <- poly$y[idx]
  x2 <- c(x[-1], x[1]); y2 <- c(y[-1], y[1])
  cr <- x * y2 - x2 * y
  a <- sum(cr) / 2
  if (abs(a) < 1e-12) next
  cx <- sum((x + x2) * cr) / (6 * a); cy <- sum((y + y2) * cr) / (6 * a)
  name <- sub(":.*", "", poly$names[i])
  if (is.null(best[[name]]) || abs(a) > best[[name]][3]) best[[name]] <- c(cx, cy, abs(a))
}
parts <- strsplit(names(best), ",")
labels <- data.frame(
  state = abbrev(sapply(parts, `[`, 1)),
  county = toupper(sapply(parts, `[`, 2)),
  lat = sapply(best, `[`, 2), lon = sapply(best, `[`, 1))
labels <- labels[!is.na(labels$state), ]
write.table(labels, file.path(out, "county-labels.csv"), sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)

# Towns: us.cities (with the state capitals) plus the US entries of
# world.cities that it lacks.
data(us.cities); data(world.cities)
towns <- data.frame(name = sub(" [A-Z][A-Z]$", "", us.cities$name),
                    pop = us.cities$pop, lat = us.cities$lat,
                    lon = us.cities$long, capital = us.cities$capital)
w <- world.cities[world.cities$country.etc == "USA", ]
key <- function(n, la, lo) paste(n, round(la, 1), round(lo, 1))
w <- w[!(key(w$name, w$lat, w$long) %in% key(towns$name, towns$lat, towns$lon)), ]
towns <- rbind(towns, data.frame(name = w$name, pop = w$pop, lat = w$lat,
                                 lon = w$long, capital = w$capital))
towns$name <- gsub(",", " ", towns$name)
write.table(towns, file.path(out, "towns.csv"), sep = ",",
            row.names = FALSE, col.names = FALSE, quote = FALSE)
