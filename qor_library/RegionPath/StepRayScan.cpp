#include "RegionPath/StepRayScan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <utility>

#include "Common/Rounding.h"
#include "Common/StepWorkers.h"
#include "RegionPath/PointConversion.h"
#include "RegionPath/RayLineClassifier.h"
#include "RegionPath/StepRangeGeometry.h"
#include "RegionPath/UtilFunctions.h"

namespace qor {

namespace {

// A crossing of a step's ray with the line through a vertex pair, pulled back to the maximum
// range: the point, its squared distance (the square root is only taken for the answer) and the
// pair.
struct Hit {
    Offset point;
    double distanceSquared;
    std::uint32_t id;
};

// The parts of a vertex pair's crossing with a ray that do not depend on the ray.
struct PairTerms {
    Offset direction;
    double uNumerator = 0.0;
    // Bounds of the squared distance of any crossing of the pair (pulled back or not), with a
    // margin for rounding: the pair's crossing lies on the segment between its vertices.
    double largestSquared = 0.0;
    double smallestSquared = 0.0;
};

// Where a vertex lies against a step's line.
enum class StepRaySide : char { negative, positive, onLine, sensor };

constexpr std::uint32_t kNoPair = std::numeric_limits<std::uint32_t>::max();

// The number of pieces of a path's contours, every combined path included.
std::size_t pathPieces(const RegionPath& path) {
    std::size_t pieces = 0;
    for (const PathContour& contour : path.contours()) {
        pieces += contour.segments.size() + 1;
    }
    if (path.operation() != RegionPath::Operation::none) {
        pieces += pathPieces(*path.left()) + pathPieces(*path.right());
    }
    return pieces;
}

// A run (and the steps it takes over from another run) starts without the answer of a step
// before it, which costs about as much as a step: a run only takes over half of what another has
// left when that is at least this many steps.
constexpr int kMinStolenSteps = 8;
// A run takes this many steps of its share at a time.
constexpr int kBatchSteps = 4;

// Into how many shares a span of steps is split: one where the work is too small to be worth
// handing over (a few microseconds), otherwise one per thread; a thread that ends early takes
// over half of what another has left.
int sharesFor(int steps, std::size_t vertices, const RegionPath& path) {
    constexpr double kMinWork = 2e5;
    constexpr int kMinShareSteps = 48;
    const double work =
        static_cast<double>(steps) * (static_cast<double>(vertices * vertices) + static_cast<double>(pathPieces(path)));
    if (work < kMinWork) {
        return 1;
    }
    const int threads = static_cast<int>(StepWorkers::helpers()) + 1;
    return std::max(1, std::min(threads, steps / kMinShareSteps));
}

}  // namespace

RangeList StepRayScan::scan(const StepRangeGeometry& geometry, const RegionPath& path,
                            const std::vector<IntPoint>& storedVertices, const std::vector<IntPoint>& sortedVertices,
                            const std::vector<IntPoint>& spanVertices, bool shifted, bool contains) {
    const auto [start, end] = UtilFunctions::computeAreaStepIndexRange(spanVertices, geometry, contains);
    if (end - start < 2) {
        return geometry.emptyRanges();
    }
    return scanSpan(geometry, path, RayLineClassifier(path, {1.0, 0.0}), storedVertices, sortedVertices, start, end,
                    shifted, contains);
}

RangeList StepRayScan::scan(const StepRangeGeometry& geometry, const RegionPath& path,
                            const std::vector<IntPoint>& storedVertices, const std::vector<IntPoint>& sortedVertices,
                            const std::vector<IntPoint>& spanVertices, bool shifted,
                            const std::function<bool()>& holdsSensor) {
    // Neither needs the other: the sensor test is made on one thread while the classifier of the
    // path is made on another (one after the other where no other thread is free).
    bool contains = false;
    std::optional<RayLineClassifier> classifier;
    // A run may hold both (where every span is taken as one run).
    StepWorkers::forEachRun(0, 1, 2, [&](int first, int last) {
        for (int part = first; part <= last; ++part) {
            if (part == 0) {
                contains = holdsSensor();
            } else {
                classifier.emplace(path, Offset{1.0, 0.0});
            }
        }
    });
    const auto [start, end] = UtilFunctions::computeAreaStepIndexRange(spanVertices, geometry, contains);
    if (end - start < 2) {
        return geometry.emptyRanges();
    }
    return scanSpan(geometry, path, *classifier, storedVertices, sortedVertices, start, end, shifted, contains);
}

RangeList StepRayScan::scanSpan(const StepRangeGeometry& geometry, const RegionPath& path,
                                const RayLineClassifier& classifier, const std::vector<IntPoint>& storedVertices,
                                const std::vector<IntPoint>& sortedVertices, int start, int end, bool shifted,
                                bool contains) {
    RangeList result = geometry.emptyRanges();
    const std::vector<Offset> sorted = toOffsets(sortedVertices);
    const std::size_t count = sorted.size();
    // Pair ids (i * count + j) are 32 bits wide: splitting one takes a 32-bit division.
    const auto count32 = static_cast<std::uint32_t>(count);
    const int maxR = geometry.maxRange();
    const double maxRSquared = static_cast<double>(maxR) * maxR;
    const double rayLength = geometry.rayLength();
    const int nearStart = roundToInt(geometry.rayLength());
    const bool needNear = shifted && !contains;
    double largest = 0.0;
    for (const Offset& v : sorted) {
        largest = std::max({largest, std::abs(v.dx), std::abs(v.dy)});
    }
    const double sideMargin = 1e-9 * geometry.rayLength() * (largest + 1.0);
    // What UtilFunctions::getIntersection computes of a vertex pair alone, the same way: the
    // pair's direction and the numerator of its parameter u.
    std::vector<PairTerms> pairTerms(count * count);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            const Offset d = sorted[j] - sorted[i];
            const double lengthSquared = d.distanceSquared();
            const double along =
                lengthSquared > 0.0 ? std::clamp(-(sorted[i].dx * d.dx + sorted[i].dy * d.dy) / lengthSquared, 0.0, 1.0)
                                    : 0.0;
            const double closest = (sorted[i] + d * along).distanceSquared();
            const double largest = std::max(sorted[i].distanceSquared(), sorted[j].distanceSquared());
            pairTerms[i * count + j] = {d, d.dx * sorted[i].dy - d.dy * sorted[i].dx, largest * (1.0 + 1e-9) + 1e-6,
                                        std::min(closest, maxRSquared) * (1.0 - 1e-9) - 1e-6};
        }
    }
    std::vector<char> isSensor(count);
    // How far a crossing found may lie from where the positions and sides of its vertices put it
    // (the crossing's parameter may be off by 5e-7 where both vertices are near the line), and how
    // far the weighted sum may be off.
    const double alongMargin = 1e-5 * (largest + 1.0) + 1e-6;
    const double crossingMargin = 1e-14 * rayLength * (largest + 1.0) * (largest + maxR + 1.0);
    for (std::size_t i = 0; i < count; ++i) {
        isSensor[i] = sorted[i] == Offset{} ? 1 : 0;
    }

    // The steps are independent: the pairs carried from one step to the next only choose
    // which crossings are tested first, never the answer. A long span is split into shares of
    // steps taken on several threads, each run with its own classifier (a copy of one built
    // here) and storage.
    const auto stepDirections = geometry.stepDirections();
    const StepRangeGeometry::StepDirections& directions = *stepDirections;
    auto scanSteps = [&](StepWorkers::Steps& steps) {
        // The answer of a step is the farthest (and for a near range the nearest) crossing the region
        // holds. A crossing is only tested when it would beat the best one found so far, and the pair
        // that gave the answer of the previous step is tried first: the answer moves little from step
        // to step, so few crossings are tested besides those beyond it.
        // Storage kept for every step, filled up to the counts (each pair once, and the pairs tested
        // first once more: the two of the previous step and up to four neighbours of each).
        std::vector<Hit> hits(count * count + 10);
        std::size_t hitCount = 0;
        std::uint32_t farPair = kNoPair;
        std::uint32_t nearPair = kNoPair;
        std::vector<std::size_t> negative(count);
        std::vector<std::size_t> positive(count);
        std::vector<std::size_t> onLine(count);
        std::size_t negativeCount = 0;
        std::size_t positiveCount = 0;
        std::size_t onLineCount = 0;
        RayLineClassifier ray(classifier);
        std::vector<double> sides(count);
        std::vector<StepRaySide> sideOf(count);
        // Each vertex's position along the step's line, and for the vertices on the positive side
        // their distance from it (as a side) and their position beyond the far and near limits.
        std::vector<double> alongs(count);
        std::vector<std::size_t> positiveVertex(count);
        std::vector<double> positiveWeight(count);
        std::vector<double> positiveBeyondFar(count);
        std::vector<double> positiveBeyondNear(count);
        std::vector<double> positiveBeyondHeld(count);
        std::vector<double> positiveShortOfHeld(count);

        for (int first = 0, last = -1; steps.next(first, last);) {
            // Steps taken over from another run start without the answer of the step before.
            if (!steps.followsPrevious()) {
                farPair = kNoPair;
                nearPair = kNoPair;
            }
            for (int k = first; k <= last; ++k) {
                const double theta = geometry.stepDegrees(k);
                if (!shifted && std::abs(theta / 45.0 - std::round(theta / 45.0)) < 1e-6) {
                    const int f =
                        UtilFunctions::computeRange45nDeg(storedVertices, theta * std::numbers::pi / 180.0, maxR);
                    result[static_cast<std::size_t>(k)] = {0, f};
                    if (f != 0) {
                        continue;
                    }
                }
                // The same angle and the same cos/sin as geometry.rayEnd(theta), made once per geometry.
                const double cosTheta = directions.cos[static_cast<std::size_t>(k)];
                const double sinTheta = directions.sin[static_cast<std::size_t>(k)];
                const Offset rayEnd{rayLength * cosTheta, rayLength * sinTheta};

                // Side of the ray's line for each vertex: a pair whose two vertices lie clearly on the
                // same side cannot cross the ray, and the exact crossing test would reject it. The pairs
                // left are tested in their usual orientation (lower index first).
                negativeCount = 0;
                positiveCount = 0;
                onLineCount = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    const double side = rayEnd.dx * sorted[i].dy - rayEnd.dy * sorted[i].dx;
                    sides[i] = side;
                    // A pair with the sensor itself as a vertex meets every ray at the sensor only, and
                    // that crossing is no crossing: as vertex i its side is 0 (t = 0), as vertex j the
                    // pair's direction is minus the other vertex (t = 1 exactly); p = (0, 0) either way.
                    if (isSensor[i]) {
                        sideOf[i] = StepRaySide::sensor;
                        continue;
                    }
                    alongs[i] = sorted[i].dx * cosTheta + sorted[i].dy * sinTheta;
                    if (side > sideMargin) {
                        sideOf[i] = StepRaySide::positive;
                        positive[positiveCount++] = i;
                    } else if (side < -sideMargin) {
                        sideOf[i] = StepRaySide::negative;
                        negative[negativeCount++] = i;
                    } else {
                        sideOf[i] = StepRaySide::onLine;
                        onLine[onLineCount++] = i;
                    }
                }
                hitCount = 0;
                // Arc crossings are first estimated; the rare step with a crossing tested close to one of
                // them is searched again from the start with the exact crossings.
                ray.setDirection({cosTheta, sinTheta}, RayLineClassifier::ArcCrossings::estimated);
                // No point of the line outside the span the region holds there can be held, so a
                // crossing whose two probes (at 0.999 and 1.001 of it) both lie outside it is not kept:
                // isInPath would reject it. The probes' positions along the line are the crossing's
                // scaled, within rounding.
                // Plain names, which a lambda can capture.
                const std::pair<double, double> held = ray.heldSpan();
                const double heldFrom = held.first;
                const double heldTo = held.second;
                auto mayBeHeld = [heldFrom, heldTo](double along) {
                    const double rounding = 1e-9 * (std::abs(along) + 1.0);
                    const double low = 0.999 * along;
                    const double high = 1.001 * along;
                    return (low >= heldFrom - rounding && low <= heldTo + rounding) ||
                           (high >= heldFrom - rounding && high <= heldTo + rounding);
                };
                auto isInPath = [&ray](Offset p) __attribute__((always_inline)) {
                    return ray.contains(p * 0.999) || ray.contains(p * 1.001);
                };
                // The crossing of the pair (i, j), i < j, when there is one.
                auto crossPair = [&](std::size_t i, std::size_t j) {
                    const std::size_t id = i * count + j;
                    // UtilFunctions::getIntersection(sorted[i], sorted[j], rayEnd), with the terms that do
                    // not depend on the step taken from above: the numerator of t is the side of vertex i.
                    const PairTerms& terms = pairTerms[id];
                    const Offset sd = terms.direction;
                    const double den = sd.dy * (-rayEnd.dx) - sd.dx * (-rayEnd.dy);
                    if (std::abs(den) < 1e-6) {
                        return;
                    }
                    // A side and a denominator of opposite signs give t < 0 without dividing: with the
                    // side's size above 1e-200 and the denominator's below 1e100 the quotient is below
                    // -1e-300, which no rounding takes to zero.
                    const double side = sides[i];
                    if ((side < -1e-200 && den > 0.0 && den < 1e100) || (side > 1e-200 && den < 0.0 && den > -1e100)) {
                        return;
                    }
                    const double t = side / den;
                    if (t < 0.0 || t > 1.0) {
                        return;
                    }
                    const double n = den > 0.0 ? terms.uNumerator : -terms.uNumerator;
                    const double dAbs = std::abs(den);
                    if (n < -1e-9 * dAbs || n > (1.0 + 1e-9) * dAbs) {
                        return;
                    }
                    if (!(n > 1e-9 * dAbs && n < (1.0 - 1e-9) * dAbs)) {
                        const double u = terms.uNumerator / den;
                        if (u < 0.0 || u > 1.0) {
                            return;
                        }
                    }
                    Offset p = sorted[i] + sd * t;
                    if (p == Offset{}) {
                        return;
                    }
                    // sqrt(d2) > maxR needs d2 > maxR * maxR (exact in double): only those are measured.
                    const double d2 = p.distanceSquared();
                    if (d2 > maxRSquared) {
                        const double length = std::sqrt(d2);
                        if (length > maxR) {
                            p = p * (maxR / length);
                            if (mayBeHeld(p.dx * cosTheta + p.dy * sinTheta)) {
                                hits[hitCount++] = {p, p.distanceSquared(), static_cast<std::uint32_t>(id)};
                            }
                            return;
                        }
                    }
                    if (mayBeHeld(p.dx * cosTheta + p.dy * sinTheta)) {
                        hits[hitCount++] = {p, d2, static_cast<std::uint32_t>(id)};
                    }
                };
                // The pairs that gave the answers of the previous step are crossed and tested first. A
                // crossing the region holds bounds the answer: a pair whose crossings can be neither
                // farther than the farthest held one nor nearer than the nearest cannot change it.
                double knownFar = -1.0;
                double knownNear = std::numeric_limits<double>::infinity();
                std::uint32_t knownFarPair = kNoPair;
                std::uint32_t knownNearPair = kNoPair;
                auto seed = [&](std::uint32_t pair) -> const Hit* {
                    if (pair == kNoPair) {
                        return nullptr;
                    }
                    const std::size_t i = pair / count32;
                    const std::size_t j = pair % count32;
                    const StepRaySide a = sideOf[i];
                    const StepRaySide b = sideOf[j];
                    if (a == StepRaySide::sensor || b == StepRaySide::sensor || (a == b && a != StepRaySide::onLine)) {
                        return nullptr;
                    }
                    const std::size_t before = hitCount;
                    crossPair(i, j);
                    return hitCount > before ? &hits[hitCount - 1] : nullptr;
                };
                if (const Hit* hit = seed(farPair); hit != nullptr && isInPath(hit->point)) {
                    knownFar = hit->distanceSquared;
                    knownFarPair = hit->id;
                    if (needNear) {
                        knownNear = hit->distanceSquared;
                        knownNearPair = hit->id;
                    }
                }
                if (needNear && nearPair != farPair) {
                    if (const Hit* hit = seed(nearPair);
                        hit != nullptr && hit->distanceSquared < knownNear && isInPath(hit->point)) {
                        knownNear = hit->distanceSquared;
                        knownNearPair = hit->id;
                    }
                }
                // When the ray has passed a vertex of the pair that gave an answer, the answer mostly
                // moves to a pair with that vertex's neighbour (in the angle order) in its place: those
                // pairs are tried next. Any crossing held bounds the answer the same way.
                auto seedNeighbours = [&](std::uint32_t pair, bool forFar) {
                    const std::size_t i = pair / count32;
                    const std::size_t j = pair % count32;
                    const std::size_t candidates[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
                    for (const auto& [a, b] : candidates) {
                        // Indices below zero wrap round to beyond the count.
                        if (a >= count || b >= count || a == b) {
                            continue;
                        }
                        const std::uint32_t neighbour =
                            static_cast<std::uint32_t>(std::min(a, b) * count + std::max(a, b));
                        const Hit* hit = seed(neighbour);
                        if (hit == nullptr) {
                            continue;
                        }
                        const bool farther = forFar && hit->distanceSquared > knownFar;
                        const bool nearer = needNear && hit->distanceSquared < knownNear;
                        if ((farther || nearer) && isInPath(hit->point)) {
                            if (hit->distanceSquared > knownFar) {
                                knownFar = hit->distanceSquared;
                                knownFarPair = hit->id;
                            }
                            if (needNear && hit->distanceSquared < knownNear) {
                                knownNear = hit->distanceSquared;
                                knownNearPair = hit->id;
                            }
                        }
                    }
                };
                if (farPair != kNoPair && knownFarPair == kNoPair) {
                    seedNeighbours(farPair, true);
                }
                if (needNear && nearPair != kNoPair && nearPair != farPair && knownNearPair == kNoPair) {
                    seedNeighbours(nearPair, false);
                }
                auto addCandidate = [&](std::size_t a, std::size_t b) {
                    const std::size_t i = std::min(a, b);
                    const std::size_t j = std::max(a, b);
                    const PairTerms& terms = pairTerms[i * count + j];
                    if (terms.largestSquared >= knownFar || (needNear && terms.smallestSquared <= knownNear)) {
                        crossPair(i, j);
                    }
                };
                // A pair with its vertices on either side of the line crosses it at the average of the
                // vertices' positions along it weighted by their distances from it, so the sign of
                // (along_a - X) |side_b| + (along_b - X) |side_a| tells whether the crossing lies beyond X.
                // A crossing found short of the farthest held one by a margin (or beyond the nearest) is
                // left out; the margin covers the rounding of that sum and of the crossing itself.
                // Known answers at the maximum range (where a crossing may be pulled back) and answers
                // near the sensor are not used this way.
                constexpr double kUnlimited = std::numeric_limits<double>::infinity();
                double farFrom = -kUnlimited;
                // Without a near range no pair is wanted for its near crossing.
                double nearTo = needNear ? kUnlimited : -kUnlimited;
                // A crossing within the margin of a known answer may still beat it by its rounding, but
                // only by less than twice the margin (a crossing found lies within the margin of where its
                // vertices put it, and only crossings ahead of the sensor are found): where every distance
                // that close rounds as the known one does, such a crossing cannot change the step's answer
                // and the limit moves to the far side of the margin. Vertices in a row (the teeth of a comb)
                // give many pairs whose crossings all fall on the known answer.
                if (knownFarPair != kNoPair) {
                    const double known = std::sqrt(knownFar);
                    const double margin = alongMargin + 1e-9 * known;
                    const double from = known - margin;
                    if (from > 1e-8 * rayLength + 1.0) {
                        farFrom = from;
                        const double slack = 1e-6 + 1e-9 * known;
                        if (known + 2.0 * margin + slack < std::round(known) + 0.5) {
                            farFrom = known + margin;
                        }
                    }
                }
                if (needNear && knownNearPair != kNoPair) {
                    const double known = std::sqrt(knownNear);
                    const double margin = alongMargin + 1e-9 * known;
                    const double to = known + margin;
                    if (to < maxR * (1.0 - 1e-9) - alongMargin) {
                        nearTo = to;
                        const double slack = 1e-6 + 1e-9 * known;
                        if (known - 2.0 * margin - slack > std::round(known) - 0.5) {
                            nearTo = known - margin;
                        }
                    }
                }
                // A vertex clearly short of the far limit and clearly beyond the near one lies between
                // them: a pair of two such vertices crosses between them too (both sums are then clearly
                // on the wrong side of the margins) and is not looked at. The positive vertices between
                // the limits are put last, so that a negative one between them only meets those before.
                // The same sum tells a pair whose crossing lies clearly outside the held span, beyond
                // heldBeyond or short of heldShortOf (the limits of the crossings mayBeHeld could keep, the
                // crossing's own rounding added); a crossing pulled back to the maximum range lies beyond a
                // limit short of it. Only limits on the sensor's side of positive positions are used:
                // there the larger probe is the one at 1.001. Without a limit short of the span, a crossing
                // clearly behind the sensor is left out: crossPair finds none there.
                const double heldRounding = 2e-9 * (std::abs(heldFrom) + std::abs(heldTo) + maxR + 1.0) + alongMargin;
                const bool limitBeyond =
                    heldFrom <= heldTo && heldTo > 0.0 && heldTo / 0.999 + heldRounding < maxR * (1.0 - 1e-6);
                const double heldBeyond = limitBeyond ? heldTo / 0.999 + heldRounding : 0.0;
                const double heldShortOf = heldFrom <= heldTo && heldFrom / 1.001 - heldRounding > 0.0
                                               ? heldFrom / 1.001 - heldRounding
                                               : -3.0 * alongMargin;
                const bool holdsNone = heldFrom > heldTo;
                const double between = 1e-5 * (largest + maxR + 1.0);
                auto isBetween = [between](double beyondFar, double beyondNear) {
                    return beyondFar <= -between && beyondNear >= between;
                };
                std::size_t outerCount = 0;
                std::size_t innerFrom = positiveCount;
                for (std::size_t y = 0; y < positiveCount; ++y) {
                    const std::size_t b = positive[y];
                    const double beyondFar = alongs[b] - farFrom;
                    const double beyondNear = alongs[b] - nearTo;
                    const std::size_t at = isBetween(beyondFar, beyondNear) ? --innerFrom : outerCount++;
                    positiveVertex[at] = b;
                    positiveWeight[at] = std::abs(sides[b]);
                    positiveBeyondFar[at] = beyondFar;
                    positiveBeyondNear[at] = beyondNear;
                    positiveBeyondHeld[at] = alongs[b] - heldBeyond;
                    positiveShortOfHeld[at] = alongs[b] - heldShortOf;
                }
                // The positive vertices' terms by plain pointers, which the crossings stored cannot move.
                const double* const weightOf = positiveWeight.data();
                const double* const beyondFarOf = positiveBeyondFar.data();
                const double* const beyondNearOf = positiveBeyondNear.data();
                const double* const beyondHeldOf = positiveBeyondHeld.data();
                const double* const shortOfHeldOf = positiveShortOfHeld.data();
                for (std::size_t x = 0; x < negativeCount && !holdsNone; ++x) {
                    const std::size_t a = negative[x];
                    const double aBeyondHeld = alongs[a] - heldBeyond;
                    const double aShortOfHeld = alongs[a] - heldShortOf;
                    const double aWeight = std::abs(sides[a]);
                    const double aBeyondFar = alongs[a] - farFrom;
                    const double aBeyondNear = alongs[a] - nearTo;
                    const std::size_t partners = isBetween(aBeyondFar, aBeyondNear) ? outerCount : positiveCount;
                    for (std::size_t y = 0; y < partners; ++y) {
                        const bool farEnough = aBeyondFar * weightOf[y] + beyondFarOf[y] * aWeight >= -crossingMargin;
                        const bool nearEnough = aBeyondNear * weightOf[y] + beyondNearOf[y] * aWeight <= crossingMargin;
                        if (!farEnough && !nearEnough) {
                            continue;
                        }
                        if (limitBeyond && aBeyondHeld * weightOf[y] + beyondHeldOf[y] * aWeight > crossingMargin) {
                            continue;
                        }
                        if (aShortOfHeld * weightOf[y] + shortOfHeldOf[y] * aWeight < -crossingMargin) {
                            continue;
                        }
                        const std::size_t b = positiveVertex[y];
                        const std::size_t i = std::min(a, b);
                        const std::size_t j = std::max(a, b);
                        const PairTerms& terms = pairTerms[i * count + j];
                        if ((farEnough && terms.largestSquared >= knownFar) ||
                            (nearEnough && terms.smallestSquared <= knownNear)) {
                            crossPair(i, j);
                        }
                    }
                }
                const auto onLineEnd = onLine.begin() + static_cast<std::ptrdiff_t>(onLineCount);
                for (std::size_t x = 0; x < onLineCount; ++x) {
                    const std::size_t a = onLine[x];
                    for (std::size_t b = 0; b < count; ++b) {
                        if (isSensor[b]) {
                            continue;
                        }
                        const bool bOnLine = std::find(onLine.begin(), onLineEnd, b) != onLineEnd;
                        if (b == a || (bOnLine && b < a)) {
                            continue;
                        }
                        addCandidate(a, b);
                    }
                }

                // The rounded distance of the farthest (nearest) crossing the region holds is the rounded
                // largest (smallest) squared distance among them, whatever the order they are tested in.
                if (hitCount == 0) {
                    result[static_cast<std::size_t>(k)] = {0, 0};
                    continue;
                }
                const std::span<const Hit> found(hits.data(), hitCount);
                int far = 0;
                int near = 0;
                auto search = [&]() {
                    double farthest = knownFar;
                    std::uint32_t farthestPair = knownFarPair;
                    for (const Hit& hit : found) {
                        if (hit.distanceSquared > farthest && isInPath(hit.point)) {
                            farthest = hit.distanceSquared;
                            farthestPair = hit.id;
                        }
                    }
                    far = farthestPair == kNoPair ? 0 : roundToInt(std::sqrt(farthest));
                    near = 0;
                    if (needNear) {
                        near = nearStart;
                        double nearest = knownNear;
                        std::uint32_t nearestPair = knownNearPair;
                        for (const Hit& hit : found) {
                            if (hit.distanceSquared < nearest && isInPath(hit.point)) {
                                nearest = hit.distanceSquared;
                                nearestPair = hit.id;
                            }
                        }
                        if (nearestPair != kNoPair) {
                            near = std::min(near, roundToInt(std::sqrt(nearest)));
                        }
                        nearPair = nearestPair;
                    }
                    farPair = farthestPair;
                };
                // A crossing found held while the arc crossings are estimated is held with the exact ones
                // too (a point too close to an estimate is answered "not held"), so the known answers stay
                // when the step is searched again.
                search();
                if (ray.needsExact()) {
                    ray.setDirection({cosTheta, sinTheta}, RayLineClassifier::ArcCrossings::exact);
                    search();
                }
                far = std::min(far, maxR);
                if (far < geometry.minRange() || near > maxR) {
                    result[static_cast<std::size_t>(k)] = {0, 0};
                    continue;
                }
                result[static_cast<std::size_t>(k)] = {near, far};
            }
        }
    };
    StepWorkers::forEachShare(start, end, sharesFor(end - start + 1, count, path), kBatchSteps, kMinStolenSteps,
                              scanSteps);
    return result;
}

}  // namespace qor
