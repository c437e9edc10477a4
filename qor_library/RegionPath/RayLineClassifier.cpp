#include "RegionPath/RayLineClassifier.h"
#include "Common/MathConstants.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <limits>
#include <unordered_map>
#include <numbers>

namespace qor {

namespace {

constexpr double kTolerance = RegionPath::kBoundaryTolerance;
constexpr std::size_t kLocateGapsFromNodes = 8;

// How a piece from offset a to offset b crosses the line: 1 upwards, -1 downwards, 0 not at all
// (an end on the line counts as below it).
int rayLineCrossingSign(double a, double b) {
    if (a <= 0.0 && b > 0.0) {
        return 1;
    }
    if (b <= 0.0 && a > 0.0) {
        return -1;
    }
    return 0;
}

// A monotone stand-in for the angle of (x, y) in [0, 4): 1 a quarter turn.
double rayLinePseudoAngle(double y, double x) {
    if (y >= 0.0) {
        return x >= 0.0 ? y / (x + y) : 1.0 + (-x) / (-x + y);
    }
    return x < 0.0 ? 2.0 + (-y) / (-x - y) : 3.0 + x / (x - y);
}

// A point in line coordinates: position along the line and signed offset from it.
struct LinePoint {
    double along;
    double off;
};

// A point of a contour in the coordinates of the line through the sensor in direction u.
[[gnu::always_inline]] inline LinePoint rayLinePoint(Offset p, Offset u) {
    return {p.dx * u.dx + p.dy * u.dy, u.dx * p.dy - u.dy * p.dx};
}

// Contour sets with at least this many line pieces have them looked up by direction.
constexpr std::size_t kIndexFromPieces = 8;

}  // namespace

// One path of the combination tree. Its crossings with the line, boundary points and boundary
// stretches are pieces [begin, end) of the classifier's shared lists.
struct RayLineClassifier::Node {
    const RegionPath* path = nullptr;
    std::size_t left = 0;
    std::size_t right = 0;
    // Copies of the path's combination and boxes, next to the rest of the node.
    RegionPath::Operation operation = RegionPath::Operation::none;
    bool hasOperationBox = false;
    bool hasContourBox = false;
    PathBounds operationBox;
    PathBounds contourBox;

    std::size_t crossingsBegin = 0;
    std::size_t crossingsEnd = 0;
    std::size_t boundaryBegin = 0;
    std::size_t boundaryEnd = 0;
    std::size_t intervalsBegin = 0;
    std::size_t intervalsEnd = 0;
    std::size_t pointsBegin = 0;
    std::size_t pointsEnd = 0;
    std::size_t piecesBegin = 0;
    std::size_t piecesEnd = 0;
    // Whether the contours of this path or of a path below it can meet the line. Where none
    // can, every path below has no crossing, no boundary point and no boundary stretch, so
    // every point of the line is outside all of them and outside their combination.
    bool live = false;
};

// The directions of lines through the sensor split into kBuckets equal buckets of angle (mod pi).
// A bucket lists (ascending) every piece of the indexed nodes that a line of that bucket may meet;
// every other piece lies clear of such a line: see buildPieceIndex.
struct RayLineClassifier::PieceIndex {
    static constexpr int kBuckets = 256;
    std::vector<std::uint32_t> begin;
    std::vector<std::uint32_t> pieces;

    static std::size_t bucketOf(Offset u) {
        double a = std::atan2(u.dy, u.dx);
        if (a < 0.0) {
            a += kPi;
        }
        const double scaled = a * (kBuckets / kPi);
        // NaN and the rounding at pi go to the ends.
        if (!(scaled >= 0.0)) {
            return 0;
        }
        return std::min(static_cast<std::size_t>(scaled), static_cast<std::size_t>(kBuckets - 1));
    }
};

RayLineClassifier::RayLineClassifier(const RayLineClassifier&) = default;

// A line piece from a to b is passed over for a line through the sensor in direction u when the
// line lies, in angle, farther than delta from the directions of both ends and does not pass
// between them (the shorter way round, less than pi). Then both ends lie on the same side of the
// line, each at a distance of at least |p| sin(delta) >= |p| (2 / pi) delta, and with
// delta >= 2e-7 / |p| + 2e-9 that is above 1.27e-7 + 1.2e-9 |p|; the offset as prepare computes
// it is within 3e-16 |p| of the exact one (u has length 1 within 2e-16). So both offsets have
// the sign of the exact ones and exceed the tolerance (1e-7): the piece gives no boundary point,
// no boundary stretch and no crossing, exactly as when it is crossed with the line. The 1e-9 of
// delta beyond what is needed covers the rounding of the angles and of the buckets.
// Pieces near the sensor, arcs and pieces whose span comes close to half a turn are listed in
// every bucket.
void RayLineClassifier::buildPieceIndex() {
    constexpr int kBuckets = PieceIndex::kBuckets;
    bool anyIndexed = false;
    // The buckets of each indexed piece, first to last (kEverywhere for all of them). A node with
    // the same contours as one before it (see findSameContours) has, piece for piece, the same
    // points and so the same buckets.
    constexpr long long kEverywhere = std::numeric_limits<long long>::min();
    std::vector<std::pair<long long, long long>> spans(_pieces.size(), {kEverywhere, kEverywhere});
    std::vector<double> radii;
    std::vector<double> angles;
    for (std::size_t n = 0; n < _nodes.size(); ++n) {
        const Node& node = _nodes[n];
        std::size_t lines = 0;
        for (std::size_t i = node.piecesBegin; i < node.piecesEnd; ++i) {
            lines += _pieces[i].arc == nullptr ? 1 : 0;
        }
        if (lines < kIndexFromPieces) {
            continue;
        }
        _indexed[n] = 1;
        anyIndexed = true;
        const Node& same = _nodes[_sameContours[n]];
        if (&same != &node) {
            std::copy(spans.begin() + static_cast<std::ptrdiff_t>(same.piecesBegin),
                      spans.begin() + static_cast<std::ptrdiff_t>(same.piecesEnd),
                      spans.begin() + static_cast<std::ptrdiff_t>(node.piecesBegin));
        } else {
            // Each point's distance and direction, once for the two pieces that end there.
            radii.resize(node.pointsEnd - node.pointsBegin);
            angles.resize(node.pointsEnd - node.pointsBegin);
            for (std::size_t i = node.pointsBegin; i < node.pointsEnd; ++i) {
                radii[i - node.pointsBegin] = std::hypot(_points[i].dx, _points[i].dy);
                angles[i - node.pointsBegin] = std::atan2(_points[i].dy, _points[i].dx);
            }
            for (std::size_t i = node.piecesBegin; i < node.piecesEnd; ++i) {
                const Piece& piece = _pieces[i];
                if (piece.arc != nullptr) {
                    continue;
                }
                const double ra = radii[piece.from - node.pointsBegin];
                const double rb = radii[piece.to - node.pointsBegin];
                const double nearest = std::min(ra, rb);
                if (!(nearest > 1e-3) || !(std::max(ra, rb) < 1e12)) {
                    continue;
                }
                const double delta = 2e-7 / nearest + 2e-9;
                const double fa = angles[piece.from - node.pointsBegin];
                const double fb = angles[piece.to - node.pointsBegin];
                double turn = fb - fa;
                if (turn > kPi) {
                    turn -= kTwoPi;
                } else if (turn < -kPi) {
                    turn += kTwoPi;
                }
                const double lo = (turn >= 0.0 ? fa : fb) - delta;
                const double hi = lo + std::abs(turn) + 2.0 * delta;
                if (!(hi - lo < kPi - 1e-6)) {
                    continue;
                }
                const auto first = static_cast<long long>(std::floor(lo * (kBuckets / kPi)));
                const auto last = static_cast<long long>(std::floor(hi * (kBuckets / kPi)));
                if (last - first + 1 >= kBuckets) {
                    continue;
                }
                spans[i] = {first, last};
            }
        }
    }
    if (!anyIndexed) {
        return;
    }
    // Every bucket's pieces in one list, in the order of the pieces: counted first, then placed.
    auto forEachBucket = [&](auto&& use) {
        for (std::size_t n = 0; n < _nodes.size(); ++n) {
            if (_indexed[n] == 0) {
                continue;
            }
            for (std::size_t i = _nodes[n].piecesBegin; i < _nodes[n].piecesEnd; ++i) {
                const auto piece = static_cast<std::uint32_t>(i);
                const auto [first, last] = spans[i];
                if (first == kEverywhere) {
                    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
                        use(bucket, piece);
                    }
                    continue;
                }
                for (long long k = first; k <= last; ++k) {
                    use(static_cast<std::size_t>(((k % kBuckets) + kBuckets) % kBuckets), piece);
                }
            }
        }
    };
    auto index = std::make_shared<PieceIndex>();
    index->begin.assign(kBuckets + 1, 0);
    forEachBucket([&](std::size_t bucket, std::uint32_t) { ++index->begin[bucket + 1]; });
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        index->begin[bucket + 1] += index->begin[bucket];
    }
    index->pieces.resize(index->begin[kBuckets]);
    std::vector<std::uint32_t> placed(index->begin.begin(), index->begin.end() - 1);
    forEachBucket([&](std::size_t bucket, std::uint32_t piece) { index->pieces[placed[bucket]++] = piece; });
    _pieceIndex = std::move(index);
}

RayLineClassifier::RayLineClassifier(const RegionPath& path, Offset direction, PieceLookup lookup)
    : _direction(direction) {
    struct Builder {
        static std::size_t build(std::vector<Node>& nodes, const RegionPath& p) {
            const std::size_t index = nodes.size();
            nodes.push_back(Node{});
            nodes[index].path = &p;
            nodes[index].operation = p.operation();
            nodes[index].operationBox = p.operationBounds();
            nodes[index].hasOperationBox = !p.operationBounds().isEmpty();
            nodes[index].contourBox = p.contourBounds();
            nodes[index].hasContourBox = !p.contourBounds().isEmpty();
            if (p.operation() != RegionPath::Operation::none) {
                const std::size_t left = build(nodes, *p.left());
                const std::size_t right = build(nodes, *p.right());
                nodes[index].left = left;
                nodes[index].right = right;
            }
            return index;
        }
    };
    Builder::build(_nodes, path);
    // The pieces in the order the contours give them, each contour closed by a line back to its
    // start; a point shared by two pieces that follow each other is kept once.
    for (Node& node : _nodes) {
        node.pointsBegin = _points.size();
        node.piecesBegin = _pieces.size();
        auto pointIndex = [&](Offset p) {
            if (_points.size() > node.pointsBegin && _points.back().dx == p.dx && _points.back().dy == p.dy &&
                std::signbit(_points.back().dx) == std::signbit(p.dx) &&
                std::signbit(_points.back().dy) == std::signbit(p.dy)) {
                return static_cast<std::uint32_t>(_points.size() - 1);
            }
            _points.push_back(p);
            return static_cast<std::uint32_t>(_points.size() - 1);
        };
        for (const PathContour& contour : node.path->contours()) {
            if (contour.segments.empty()) {
                continue;
            }
            for (const PathSegment& segment : contour.segments) {
                if (segment.kind() == PathSegment::Kind::line) {
                    const std::uint32_t from = pointIndex(segment.from());
                    const std::uint32_t to = pointIndex(segment.to());
                    _pieces.push_back(Piece{.arc = nullptr, .from = from, .to = to});
                } else {
                    Piece piece{.arc = &segment};
                    const double turn = std::abs(segment.sweepParam());
                    if (turn > 0.0 && turn <= kTwoPi) {
                        piece.turnsOnce = true;
                        piece.startDirection = {std::cos(segment.startParam()), std::sin(segment.startParam())};
                        piece.turnPseudoAngle = turn == kTwoPi ? 4.0 : rayLinePseudoAngle(std::sin(turn), std::cos(turn));
                        const double r = segment.axisU().dx;
                        piece.aboutSensor = segment.center() == Offset{} && r > 0.0 && segment.axisU().dy == 0.0 &&
                                            segment.axisV().dx == 0.0 && segment.axisV().dy == r;
                        piece.radius = r;
                    }
                    _pieces.push_back(piece);
                }
            }
            if (!(contour.end() == contour.start)) {
                const std::uint32_t from = pointIndex(contour.end());
                const std::uint32_t to = pointIndex(contour.start);
                _pieces.push_back(Piece{.arc = nullptr, .from = from, .to = to});
            }
        }
        node.pointsEnd = _points.size();
        node.piecesEnd = _pieces.size();
    }
    _linePoints.resize(_points.size());
    // Parents come before their children, so each subtree is the run of nodes up to the start
    // of the next subtree beside or above it; found children first.
    _subtreeEnd.assign(_nodes.size(), 0);
    _arcsBelow.assign(_nodes.size(), 0);
    for (std::size_t n = _nodes.size(); n-- > 0;) {
        const Node& node = _nodes[n];
        for (std::size_t i = node.piecesBegin; i < node.piecesEnd; ++i) {
            _arcsBelow[n] = _arcsBelow[n] || _pieces[i].arc != nullptr;
        }
        _subtreeEnd[n] = n + 1;
        if (node.operation != RegionPath::Operation::none) {
            _subtreeEnd[n] = std::max(_subtreeEnd[node.left], _subtreeEnd[node.right]);
            _arcsBelow[n] = _arcsBelow[n] || _arcsBelow[node.left] || _arcsBelow[node.right];
        }
    }
    findSameContours(lookup == PieceLookup::byDirection);
    _indexed.assign(_nodes.size(), 0);
    if (lookup == PieceLookup::byDirection) {
        buildPieceIndex();
    }
    if (_pieceIndex) {
        _bucket = PieceIndex::bucketOf(direction);
    }
    schedule(0);
    _scheduleDecides =
        std::any_of(_schedule.begin(), _schedule.end(), [](const ScheduleEntry& e) { return e.decides; });
    // Children before their parents.
    for (std::size_t n = _nodes.size(); n-- > 0;) {
        if (_nodes[n].operation != RegionPath::Operation::none) {
            _operationNodes.push_back(n);
        }
    }
}

// Two nodes without a combination whose contours are the same lines (the same points, bit for
// bit, joined the same way, and so the same box) give every line the same crossings, boundary
// points and stretches, computed the same way. Nodes with arcs are left alone.
void RayLineClassifier::findSameContours(bool share) {
    _sameContours.resize(_nodes.size());
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> byContent;
    for (std::size_t n = 0; n < _nodes.size(); ++n) {
        const Node& node = _nodes[n];
        _sameContours[n] = static_cast<std::uint32_t>(n);
        if (!share || node.operation != RegionPath::Operation::none || !node.hasContourBox ||
            node.piecesBegin == node.piecesEnd) {
            continue;
        }
        bool lines = true;
        std::uint64_t hash = 1469598103934665603ULL;
        auto mix = [&hash](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i) {
                hash = (hash ^ bytes[i]) * 1099511628211ULL;
            }
        };
        for (std::size_t i = node.piecesBegin; i < node.piecesEnd && lines; ++i) {
            const Piece& piece = _pieces[i];
            lines = piece.arc == nullptr;
            const std::uint32_t ends[2] = {static_cast<std::uint32_t>(piece.from - node.pointsBegin),
                                           static_cast<std::uint32_t>(piece.to - node.pointsBegin)};
            mix(ends, sizeof ends);
        }
        if (!lines) {
            continue;
        }
        mix(_points.data() + node.pointsBegin, (node.pointsEnd - node.pointsBegin) * sizeof(Offset));
        auto same = [this, &node](const Node& other) {
            if (other.pointsEnd - other.pointsBegin != node.pointsEnd - node.pointsBegin ||
                other.piecesEnd - other.piecesBegin != node.piecesEnd - node.piecesBegin ||
                std::memcmp(&other.contourBox, &node.contourBox, sizeof(PathBounds)) != 0 ||
                std::memcmp(_points.data() + other.pointsBegin, _points.data() + node.pointsBegin,
                            (node.pointsEnd - node.pointsBegin) * sizeof(Offset)) != 0) {
                return false;
            }
            for (std::size_t i = 0; i < node.piecesEnd - node.piecesBegin; ++i) {
                const Piece& a = _pieces[node.piecesBegin + i];
                const Piece& b = _pieces[other.piecesBegin + i];
                if (b.arc != nullptr || a.from - node.pointsBegin != b.from - other.pointsBegin ||
                    a.to - node.pointsBegin != b.to - other.pointsBegin) {
                    return false;
                }
            }
            return true;
        };
        std::vector<std::uint32_t>& alike = byContent[hash];
        for (const std::uint32_t m : alike) {
            if (same(_nodes[m])) {
                _sameContours[n] = m;
                break;
            }
        }
        if (_sameContours[n] == n) {
            alike.push_back(static_cast<std::uint32_t>(n));
        }
    }
    _repeated.assign(_nodes.size(), 0);
    for (std::size_t n = 0; n < _nodes.size(); ++n) {
        if (_sameContours[n] != n) {
            _repeated[n] = 1;
            _repeated[_sameContours[n]] = 1;
        }
    }
    _crossedInPass.assign(_nodes.size(), 0);
    _crossedNode.assign(_nodes.size(), 0);
    _maskedInPass.assign(_nodes.size(), 0);
    _maskedLists.assign(_nodes.size(), {});
    _contourMasks.assign(_nodes.size(), {});
}

RayLineClassifier::~RayLineClassifier() = default;

void RayLineClassifier::setDirection(Offset direction, ArcCrossings arcs) {
    if (_pieceIndex && !(direction.dx == _direction.dx && direction.dy == _direction.dy)) {
        _bucket = PieceIndex::bucketOf(direction);
    }
    _direction = direction;
    _arcs = arcs;
    _breaksReady = false;
    _gapsReady = false;
    // No point is clear of these.
    _lastGapBelow = std::numeric_limits<double>::infinity();
    _lastGapAbove = -std::numeric_limits<double>::infinity();
    _estimated.clear();
    _estimateMargin = 0.0;
    _needsExact = false;
}

// The lists keep their storage from one line to the next and are filled up to their counts.
[[gnu::always_inline]] inline void RayLineClassifier::pushCrossing(double along, int sign) const {
    if (_crossingCount == _crossingAlong.size()) {
        _crossingAlong.resize(2 * _crossingCount + 16);
        _crossingSign.resize(_crossingAlong.size());
    }
    _crossingAlong[_crossingCount] = along;
    _crossingSign[_crossingCount] = static_cast<signed char>(sign);
    ++_crossingCount;
}

[[gnu::always_inline]] inline void RayLineClassifier::pushBoundary(double along) const {
    if (_boundaryCount == _boundary.size()) {
        _boundary.resize(2 * _boundaryCount + 16);
    }
    _boundary[_boundaryCount++] = along;
}

[[gnu::always_inline]] inline void RayLineClassifier::pushInterval(double from, double to) const {
    if (_intervalCount == _intervals.size()) {
        _intervals.resize(2 * _intervalCount + 16);
    }
    _intervals[_intervalCount++] = {from, to};
}

void RayLineClassifier::prepareAll() const {
    ++_pass;
    _crossingCount = 0;
    _boundaryCount = 0;
    _intervalCount = 0;
    // Nodes without contours keep empty lists; only those with contours are crossed again. A
    // node that decides may leave a subtree out: it is then missed by the line.
    if (!_scheduleDecides) {
        for (const ScheduleEntry& entry : _schedule) {
            prepare(_nodes[entry.node]);
        }
        propagateLive();
        return;
    }
    const ScheduleEntry* const entries = _schedule.data();
    const std::size_t count = _schedule.size();
    Node* const nodes = _nodes.data();
    for (std::size_t s = 0; s < count;) {
        const ScheduleEntry entry = entries[s];
        Node& node = nodes[entry.node];
        prepare(node);
        if (entry.decides && (!node.live || (node.crossingsBegin == node.crossingsEnd &&
                                             node.boundaryBegin == node.boundaryEnd &&
                                             node.intervalsBegin == node.intervalsEnd))) {
            for (std::size_t n = entry.other; n < _subtreeEnd[entry.other]; ++n) {
                nodes[n].live = false;
            }
            s = entry.skipTo;
            continue;
        }
        ++s;
    }
    propagateLive();
}

// A node combining paths is live where it or a path below it is. A large tree leaves this to
// locateGaps, which passes every node children first anyway.
void RayLineClassifier::propagateLive(bool always) const {
    if (!always && _nodes.size() > kLocateGapsFromNodes) {
        return;
    }
    for (const std::size_t n : _operationNodes) {
        Node& node = _nodes[n];
        node.live = (node.hasContourBox && node.live) || _nodes[node.left].live || _nodes[node.right].live;
    }
}

// The order in which the nodes with contours are crossed with a line. Every point of the line is
// outside the intersection with (and the difference from) a path the line misses, whatever the
// other path is: where the one path is a node of its own whose contours do not meet the line, it
// is crossed first and the other path is then not crossed at all (it adds no breaks; a point near
// where its contours would cross the line is located the same without them). A path with arcs is
// crossed all the same, so that a point near an estimated arc crossing is still told apart.
void RayLineClassifier::schedule(std::size_t n) {
    const Node& node = _nodes[n];
    if (node.hasContourBox) {
        _schedule.push_back(ScheduleEntry{.node = n});
    }
    if (node.operation == RegionPath::Operation::none) {
        return;
    }
    auto decidesAlone = [this](std::size_t m) {
        return _nodes[m].operation == RegionPath::Operation::none && _nodes[m].hasContourBox;
    };
    std::size_t decider = 0;
    std::size_t other = 0;
    bool decides = false;
    if (node.operation == RegionPath::Operation::intersect && decidesAlone(node.right) && !_arcsBelow[node.left]) {
        decider = node.right;
        other = node.left;
        decides = true;
    } else if (node.operation == RegionPath::Operation::subtract && decidesAlone(node.left) &&
               !_arcsBelow[node.right]) {
        decider = node.left;
        other = node.right;
        decides = true;
    }
    if (!decides) {
        schedule(node.left);
        schedule(node.right);
        return;
    }
    const std::size_t at = _schedule.size();
    _schedule.push_back(ScheduleEntry{.node = decider, .other = other, .decides = true});
    schedule(other);
    _schedule[at].skipTo = _schedule.size();
}

void RayLineClassifier::collectBreaks() const {
    // Contours through the sensor give many breaks at exactly 0; one is enough, as equal breaks
    // leave no gap between them.
    _breaks.resize(_boundaryCount + 2 * _intervalCount);
    std::size_t count = 0;
    bool zeroKept = false;
    auto add = [&](double along) {
        if (along == 0.0) {
            if (zeroKept) {
                return;
            }
            zeroKept = true;
        }
        _breaks[count++] = along;
    };
    for (std::size_t i = 0; i < _boundaryCount; ++i) {
        add(_boundary[i]);
    }
    for (std::size_t i = 0; i < _intervalCount; ++i) {
        add(_intervals[i].first);
        add(_intervals[i].second);
    }
    _breaks.resize(count);
}

// Usually the point lies in the gap of the last one or a neighbour, clear of its breaks.
bool RayLineClassifier::containsInLocatedGaps(Offset point) const {
    const double along = point.dx * _direction.dx + point.dy * _direction.dy;
    const double* const breaks = _breaks.data();
    const std::size_t breakCount = _breaks.size();
    std::size_t gap = std::min(_lastGap, breakCount);
    while (gap < breakCount && breaks[gap] <= along) {
        ++gap;
    }
    while (gap > 0 && breaks[gap - 1] > along) {
        --gap;
    }
    if ((gap == breakCount || breaks[gap] - along > _clearance) &&
        (gap == 0 || along - breaks[gap - 1] > _clearance)) {
        constexpr double kNoBreak = std::numeric_limits<double>::infinity();
        _lastGap = gap;
        _lastGapBelow = gap > 0 ? breaks[gap - 1] : -kNoBreak;
        _lastGapAbove = gap < breakCount ? breaks[gap] : kNoBreak;
        _lastGapHeld = ((_gapHeld >> gap) & 1U) != 0;
        return _lastGapHeld;
    }
    return containsAnyPoint(point);
}

void RayLineClassifier::prepareBreaks() const {
    _breaksReady = true;
    prepareAll();
    collectBreaks();
    std::sort(_breaks.begin(), _breaks.end());
    // A small tree is located gap by gap as points reach them, a larger one all at once.
    _gapsLocated = _nodes.size() > kLocateGapsFromNodes && locateGaps();
    if (!_gapsLocated) {
        _known.assign(_breaks.size() + 1, -1);
    }
    _clearance = std::max(4 * kTolerance, _estimated.empty() ? 0.0 : _estimateMargin);
    _gapsReady = _gapsLocated;
}

// A contour set holds no point beyond its outermost boundary position (its crossings are
// boundary positions too) by more than the tolerance; the combinations follow locate. An exact
// arc crossing lies within the estimate margin of its estimate.
std::pair<double, double> RayLineClassifier::heldSpan() const {
    if (!_breaksReady) {
        prepareBreaks();
    }
    // Where every gap is located, the span of every node was found on the way.
    const auto [from, to] = _gapsLocated ? _nodeSpan.front() : heldSpan(_nodes.front());
    if (from > to) {
        return {from, to};
    }
    const double margin = 8 * kTolerance + _estimateMargin;
    return {from - margin, to + margin};
}

std::pair<double, double> RayLineClassifier::heldSpan(const Node& node) const {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double from = kNone;
    double to = -kNone;
    if (!node.live) {
        return {from, to};
    }
    if (node.operation != RegionPath::Operation::none && node.hasOperationBox) {
        const auto [aFrom, aTo] = heldSpan(_nodes[node.left]);
        switch (node.operation) {
        case RegionPath::Operation::unite: {
            const auto [bFrom, bTo] = heldSpan(_nodes[node.right]);
            from = std::min(aFrom, bFrom);
            to = std::max(aTo, bTo);
            break;
        }
        case RegionPath::Operation::intersect:
            if (aFrom <= aTo) {
                const auto [bFrom, bTo] = heldSpan(_nodes[node.right]);
                from = std::max(aFrom, bFrom);
                to = std::min(aTo, bTo);
            }
            break;
        case RegionPath::Operation::subtract:
            from = aFrom;
            to = aTo;
            break;
        case RegionPath::Operation::none:
            break;
        }
        if (from > to) {
            from = kNone;
            to = -kNone;
        }
    }
    if (node.hasContourBox) {
        for (std::size_t i = node.boundaryBegin; i < node.boundaryEnd; ++i) {
            from = std::min(from, _boundary[i]);
            to = std::max(to, _boundary[i]);
        }
        for (std::size_t i = node.intervalsBegin; i < node.intervalsEnd; ++i) {
            from = std::min(from, _intervals[i].first);
            to = std::max(to, _intervals[i].second);
        }
        // Every crossing is pushed as a boundary point of its node too, so the crossings add
        // nothing here.
    }
    return {from, to};
}

// The whole test, for any point (and the first after setDirection), kept apart from the short
// way for the usual point.
[[gnu::noinline]] bool RayLineClassifier::containsAnyPoint(Offset point) const {
    const double along = point.dx * _direction.dx + point.dy * _direction.dy;
    if (!_breaksReady) {
        prepareBreaks();
    }
    // The number of breaks at or before along (the upper bound), found from the last gap.
    const double* const breaks = _breaks.data();
    const std::size_t breakCount = _breaks.size();
    std::size_t gap = std::isnan(along) ? breakCount : std::min(_lastGap, breakCount);
    for (int moves = 0; gap < breakCount && breaks[gap] <= along; ++moves) {
        if (moves == 8) {
            gap = static_cast<std::size_t>(std::upper_bound(breaks, breaks + breakCount, along) - breaks);
            break;
        }
        ++gap;
    }
    for (int moves = 0; gap > 0 && breaks[gap - 1] > along; ++moves) {
        if (moves == 8) {
            gap = static_cast<std::size_t>(std::upper_bound(breaks, breaks + breakCount, along) - breaks);
            break;
        }
        --gap;
    }
    _lastGap = gap;
    constexpr double kNoBreak = std::numeric_limits<double>::infinity();
    const double toNext = gap < breakCount ? breaks[gap] - along : kNoBreak;
    const double fromPrevious = gap > 0 ? along - breaks[gap - 1] : kNoBreak;
    // Clear of both neighbouring breaks, the point is clear of every estimate and every contour.
    if (toNext > _clearance && fromPrevious > _clearance) {
        if (_gapsLocated) {
            return ((_gapHeld >> gap) & 1U) != 0;
        }
        if (_known[gap] < 0) {
            _known[gap] = locate(_nodes.front(), point, along) != PathPointLocation::outside ? 1 : 0;
        }
        return _known[gap] == 1;
    }
    // Estimated arc crossings are breaks too: only a point that close to one of its two
    // neighbouring breaks can be that close to an estimate.
    if (!_estimated.empty() && (toNext <= _estimateMargin || fromPrevious <= _estimateMargin || std::isnan(along))) {
        for (const double estimate : _estimated) {
            if (std::abs(along - estimate) <= _estimateMargin) {
                _needsExact = true;
                return false;
            }
        }
    }
    const bool nearBreak = toNext <= 4 * kTolerance || fromPrevious <= 4 * kTolerance;
    if (nearBreak) {
        return locate(_nodes.front(), point, along) != PathPointLocation::outside;
    }
    if (_gapsLocated) {
        return ((_gapHeld >> gap) & 1U) != 0;
    }
    if (_known[gap] < 0) {
        _known[gap] = locate(_nodes.front(), point, along) != PathPointLocation::outside ? 1 : 0;
    }
    return _known[gap] == 1;
}

namespace {

// Bits 0 .. count - 1.
std::uint64_t rayLineGapsBelow(std::size_t count) {
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

}  // namespace

// Away from every break no contour passes within the tolerance of a point (boundary points and
// the ends of boundary stretches are breaks), so each contour set gives the point its winding
// number or, within a boundary stretch, the boundary, the same in the whole gap; the combinations
// follow the same table as locate.
bool RayLineClassifier::locateGaps() const {
    const std::size_t gapCount = _breaks.size() + 1;
    if (gapCount > 64) {
        propagateLive(true);
        return false;
    }
    ++_maskPass;
    _nodeInside.resize(_nodes.size());
    _nodeBoundary.resize(_nodes.size());
    _nodeSpan.resize(_nodes.size());
    if (_rankHint.size() < _crossingCount) {
        _rankHint.resize(_crossingCount, 0);
    }
    // The per-node lists by plain pointers, which the stores of the loop cannot move.
    Node* const nodes = _nodes.data();
    std::uint64_t* const nodeInside = _nodeInside.data();
    std::uint64_t* const nodeBoundary = _nodeBoundary.data();
    std::pair<double, double>* const nodeSpan = _nodeSpan.data();
    const double* const boundaryAt = _boundary.data();
    const std::pair<double, double>* const intervalAt = _intervals.data();
    const double* const crossingAt = _crossingAlong.data();
    const signed char* const signAt = _crossingSign.data();
    std::uint32_t* const rankHint = _rankHint.data();
    const double* const breakList = _breaks.data();
    const std::size_t breakCount = _breaks.size();
    // Children come after their parent.
    for (std::size_t n = _nodes.size(); n-- > 0;) {
        Node& node = nodes[n];
        if (node.operation != RegionPath::Operation::none) {
            node.live = (node.hasContourBox && node.live) || nodes[node.left].live || nodes[node.right].live;
        }
        std::uint64_t inside = 0;
        std::uint64_t boundary = 0;
        // The node's span as heldSpan(node) finds it, from those of its children, in the same steps.
        constexpr double kNone = std::numeric_limits<double>::infinity();
        double from = kNone;
        double to = -kNone;
        if (node.live) {
            if (node.operation != RegionPath::Operation::none && node.hasOperationBox) {
                const std::uint64_t aIn = nodeInside[node.left];
                const std::uint64_t aOn = nodeBoundary[node.left];
                const std::uint64_t bIn = nodeInside[node.right];
                const std::uint64_t bOn = nodeBoundary[node.right];
                const auto [aFrom, aTo] = nodeSpan[node.left];
                const auto [bFrom, bTo] = nodeSpan[node.right];
                switch (node.operation) {
                case RegionPath::Operation::unite:
                    inside = aIn | bIn;
                    boundary = (aOn | bOn) & ~inside;
                    from = std::min(aFrom, bFrom);
                    to = std::max(aTo, bTo);
                    break;
                case RegionPath::Operation::intersect:
                    inside = aIn & bIn;
                    boundary = (aIn | aOn) & (bIn | bOn) & ~inside;
                    if (aFrom <= aTo) {
                        from = std::max(aFrom, bFrom);
                        to = std::min(aTo, bTo);
                    }
                    break;
                case RegionPath::Operation::subtract:
                    inside = aIn & ~(bIn | bOn);
                    boundary = (aIn | aOn) & ~bIn & ~inside;
                    from = aFrom;
                    to = aTo;
                    break;
                case RegionPath::Operation::none:
                    break;
                }
                if (from > to) {
                    from = kNone;
                    to = -kNone;
                }
            }
            // A node without contours of its own has no lists (prepare never takes it).
            if (node.hasContourBox) {
                for (std::size_t i = node.boundaryBegin; i < node.boundaryEnd; ++i) {
                    from = std::min(from, boundaryAt[i]);
                    to = std::max(to, boundaryAt[i]);
                }
                for (std::size_t i = node.intervalsBegin; i < node.intervalsEnd; ++i) {
                    from = std::min(from, intervalAt[i].first);
                    to = std::max(to, intervalAt[i].second);
                }
                // The masks of the node's own lists; a node that shares its lists with one masked
                // before in this pass (see _sameContours) has that node's masks.
                const bool repeated = _repeated[n] != 0;
                auto sameLists = [this, &node](std::uint32_t kind) {
                    const std::array<std::size_t, 4>& masked = _maskedLists[kind];
                    return _maskedInPass[kind] == _maskPass && masked[0] == node.crossingsBegin &&
                           masked[1] == node.crossingsEnd && masked[2] == node.intervalsBegin &&
                           masked[3] == node.intervalsEnd;
                };
                std::uint64_t stretch = 0;
                std::uint64_t winding = 0;
                if (repeated && sameLists(_sameContours[n])) {
                    stretch = _contourMasks[_sameContours[n]].first;
                    winding = _contourMasks[_sameContours[n]].second;
                } else {
                    // The node's own contours: a boundary stretch holds the gaps between its ends, and a
                    // crossing at v counts for the gaps below upper_bound(v), those that end at or before it.
                    for (std::size_t i = node.intervalsBegin; i < node.intervalsEnd; ++i) {
                        const auto& [from, to] = intervalAt[i];
                        const double* const breaks = breakList;
                        const double* const breaksEnd = breakList + breakCount;
                        const auto first =
                            static_cast<std::size_t>(std::lower_bound(breaks, breaksEnd, from) - breaks) + 1;
                        const auto last = static_cast<std::size_t>(std::upper_bound(breaks, breaksEnd, to) - breaks);
                        if (first < last) {
                            stretch |= rayLineGapsBelow(last) & ~rayLineGapsBelow(first);
                        }
                    }
                    // The rank of the crossing at k (the number of breaks at or before it), tried first at
                    // its rank on the last line located.
                    const auto rank = [crossingAt, breakList, breakCount,
                                       rankHint](std::size_t k) __attribute__((always_inline)) {
                        const double v = crossingAt[k];
                        const double* const breaks = breakList;
                        const std::size_t count = breakCount;
                        std::size_t r = std::min<std::size_t>(rankHint[k], count);
                        if ((r == count || breaks[r] > v) && (r == 0 || breaks[r - 1] <= v)) {
                            return r;
                        }
                        // Most often the rank moved by one or two.
                        if (r < count && breaks[r] <= v && (r + 1 == count || breaks[r + 1] > v)) {
                            r += 1;
                        } else if (r > 0 && breaks[r - 1] > v && (r == 1 || breaks[r - 2] <= v)) {
                            r -= 1;
                        } else {
                            r = breaksAtOrBefore(breaks, count, v);
                        }
                        rankHint[k] = static_cast<std::uint32_t>(r);
                        return r;
                    };
                    if (node.crossingsEnd - node.crossingsBegin == 2 &&
                        signAt[node.crossingsBegin] + signAt[node.crossingsBegin + 1] == 0) {
                        // The usual case, a contour set entered and left once: the winding number is not
                        // zero exactly in the gaps between the two crossings' ranks.
                        const std::size_t a = rank(node.crossingsBegin);
                        const std::size_t b = rank(node.crossingsBegin + 1);
                        winding = rayLineGapsBelow(std::max(a, b)) & ~rayLineGapsBelow(std::min(a, b));
                    } else if (node.crossingsBegin != node.crossingsEnd) {
                        // Crossings ranked by upper_bound and sorted by rank (by insertion: a contour set
                        // rarely crosses a line more than a few times).
                        _ranked.clear();
                        int total = 0;
                        for (std::size_t i = node.crossingsBegin; i < node.crossingsEnd; ++i) {
                            const std::size_t low = rank(i);
                            const std::pair<std::uint32_t, int> entry{static_cast<std::uint32_t>(low),
                                                                      signAt[i]};
                            _ranked.push_back(entry);
                            std::size_t y = _ranked.size() - 1;
                            while (y > 0 && _ranked[y - 1].first > entry.first) {
                                _ranked[y] = _ranked[y - 1];
                                --y;
                            }
                            _ranked[y] = entry;
                            total += entry.second;
                        }
                        std::size_t from = 0;
                        for (const auto& [rank, sign] : _ranked) {
                            if (total != 0 && from < rank) {
                                winding |= rayLineGapsBelow(rank) & ~rayLineGapsBelow(from);
                            }
                            total -= sign;
                            from = std::max<std::size_t>(from, rank);
                        }
                    }
                    if (repeated) {
                        const std::uint32_t kind = _sameContours[n];
                        _maskedInPass[kind] = _maskPass;
                        _maskedLists[kind] = {node.crossingsBegin, node.crossingsEnd, node.intervalsBegin,
                                              node.intervalsEnd};
                        _contourMasks[kind] = {stretch, winding};
                    }
                }
                const std::uint64_t contourInside = winding & ~stretch;
                inside |= contourInside;
                boundary = (boundary | stretch) & ~inside;
            }
        }
        nodeInside[n] = inside;
        nodeBoundary[n] = boundary;
        nodeSpan[n] = {from, to};
    }
    _gapHeld = _nodeInside.front() | _nodeBoundary.front();
    return true;
}

PathPointLocation RayLineClassifier::locate(const Node& node, Offset point, double along) const {
    using L = PathPointLocation;
    if (!node.live) {
        return L::outside;
    }
    L fromOperation = L::outside;
    if (node.operation != RegionPath::Operation::none && node.hasOperationBox &&
        node.operationBox.contains(point, kTolerance)) {
        const L a = locate(_nodes[node.left], point, along);
        switch (node.operation) {
        case RegionPath::Operation::unite:
            if (a == L::inside) {
                fromOperation = L::inside;
            } else {
                const L b = locate(_nodes[node.right], point, along);
                fromOperation = b == L::inside ? L::inside
                                               : ((a == L::boundary || b == L::boundary) ? L::boundary : L::outside);
            }
            break;
        case RegionPath::Operation::intersect:
            if (a != L::outside) {
                const L b = locate(_nodes[node.right], point, along);
                if (b != L::outside) {
                    fromOperation = (a == L::inside && b == L::inside) ? L::inside : L::boundary;
                }
            }
            break;
        case RegionPath::Operation::subtract:
            if (a != L::outside) {
                const L b = locate(_nodes[node.right], point, along);
                if (b != L::inside) {
                    fromOperation = (a == L::inside && b == L::outside) ? L::inside : L::boundary;
                }
            }
            break;
        case RegionPath::Operation::none:
            break;
        }
        if (fromOperation == L::inside) {
            return fromOperation;
        }
    }
    L fromContours = L::outside;
    if (node.hasContourBox && node.contourBox.contains(point, kTolerance)) {
        fromContours = locateInContours(node, along);
    }
    if (fromContours == L::inside) {
        return fromContours;
    }
    if (fromContours == L::boundary || fromOperation == L::boundary) {
        return L::boundary;
    }
    return L::outside;
}

PathPointLocation RayLineClassifier::locateInContours(const Node& node, double along) const {
    for (std::size_t i = node.boundaryBegin; i < node.boundaryEnd; ++i) {
        if (_boundary[i] >= along - kTolerance && _boundary[i] <= along + kTolerance) {
            return PathPointLocation::boundary;
        }
    }
    for (std::size_t i = node.intervalsBegin; i < node.intervalsEnd; ++i) {
        const auto& [from, to] = _intervals[i];
        if (along >= from - kTolerance && along <= to + kTolerance) {
            return PathPointLocation::boundary;
        }
    }
    // The winding number is the sum of the signs of the crossings beyond the point.
    int winding = 0;
    for (std::size_t i = node.crossingsBegin; i < node.crossingsEnd; ++i) {
        if (_crossingAlong[i] > along) {
            winding += _crossingSign[i];
        }
    }
    return winding != 0 ? PathPointLocation::inside : PathPointLocation::outside;
}

void RayLineClassifier::prepare(Node& node) const {
    auto startLists = [&node, this] {
        node.crossingsBegin = node.crossingsEnd = _crossingCount;
        node.boundaryBegin = node.boundaryEnd = _boundaryCount;
        node.intervalsBegin = node.intervalsEnd = _intervalCount;
    };
    const std::size_t n = static_cast<std::size_t>(&node - _nodes.data());
    if (_repeated[n] != 0) {
        const std::uint32_t kind = _sameContours[n];
        if (_crossedInPass[kind] == _pass) {
            // Crossed already for this line as another node of the same contours: the same lists.
            const Node& crossed = _nodes[_crossedNode[kind]];
            node.live = crossed.live;
            node.crossingsBegin = crossed.crossingsBegin;
            node.crossingsEnd = crossed.crossingsEnd;
            node.boundaryBegin = crossed.boundaryBegin;
            node.boundaryEnd = crossed.boundaryEnd;
            node.intervalsBegin = crossed.intervalsBegin;
            node.intervalsEnd = crossed.intervalsEnd;
            return;
        }
        _crossedInPass[kind] = _pass;
        _crossedNode[kind] = static_cast<std::uint32_t>(n);
    }
    node.live = false;
    const Offset u = _direction;
    // Contours whose box lies wholly on one side of the line cannot meet it. The offset of a
    // corner from the line is monotone in each coordinate (rounding included), so the corners
    // with the smallest and the largest offset decide. Such a node's lists are read only when
    // it combines paths below it (and is live through them): only then are they emptied.
    const PathBounds& box = node.contourBox;
    bool meets = !box.isEmpty();
    if (meets) {
        auto offOf = [u](double x, double y) { return u.dx * y - u.dy * x; };
        const double lowest = offOf(u.dy >= 0.0 ? box.maxX : box.minX, u.dx >= 0.0 ? box.minY : box.maxY);
        const double highest = offOf(u.dy >= 0.0 ? box.minX : box.maxX, u.dx >= 0.0 ? box.maxY : box.minY);
        meets = !(lowest > kTolerance || highest < -kTolerance);
    }
    if (!meets) {
        if (node.operation != RegionPath::Operation::none) {
            startLists();
        }
        return;
    }
    node.live = true;
    startLists();
    // The same half-open rule as the plane test, in coordinates where the line is the x axis.
    auto cross = [this](LinePoint a, LinePoint b) __attribute__((always_inline)) {
        const auto [aAlong, aOff] = a;
        const auto [bAlong, bOff] = b;
        if (std::abs(aOff) <= kTolerance) {
            pushBoundary(aAlong);
            if (std::abs(bOff) <= kTolerance) {
                pushInterval(std::min(aAlong, bAlong), std::max(aAlong, bAlong));
            }
        }
        int sign = 0;
        if (aOff <= 0.0 && bOff > 0.0) {
            sign = 1;
        } else if (bOff <= 0.0 && aOff > 0.0) {
            sign = -1;
        } else {
            return;
        }
        const double t = -aOff / (bOff - aOff);
        const double at = aAlong + (bAlong - aAlong) * t;
        pushCrossing(at, sign);
        pushBoundary(at);
    };
    if (_indexed[n] != 0) {
        // Only the pieces listed for the line's bucket, in the same order: the others give nothing.
        const std::uint32_t* const listed = _pieceIndex->pieces.data();
        const std::uint32_t* const end = listed + _pieceIndex->begin[_bucket + 1];
        for (const std::uint32_t* at = std::lower_bound(listed + _pieceIndex->begin[_bucket], end,
                                                        static_cast<std::uint32_t>(node.piecesBegin));
             at != end && *at < node.piecesEnd; ++at) {
            const Piece& piece = _pieces[*at];
            if (piece.arc != nullptr) {
                addArc(piece);
                continue;
            }
            cross(rayLinePoint(_points[piece.from], u), rayLinePoint(_points[piece.to], u));
        }
    } else {
        for (std::size_t i = node.pointsBegin; i < node.pointsEnd; ++i) {
            const LinePoint p = rayLinePoint(_points[i], u);
            _linePoints[i] = {p.along, p.off};
        }
        for (std::size_t i = node.piecesBegin; i < node.piecesEnd; ++i) {
            const Piece& piece = _pieces[i];
            if (piece.arc != nullptr) {
                addArc(piece);
                continue;
            }
            const auto [aAlong, aOff] = _linePoints[piece.from];
            const auto [bAlong, bOff] = _linePoints[piece.to];
            cross(LinePoint{aAlong, aOff}, LinePoint{bAlong, bOff});
        }
    }
    node.crossingsEnd = _crossingCount;
    node.boundaryEnd = _boundaryCount;
    node.intervalsEnd = _intervalCount;
}

// The crossings of one arc with the line, with the same rules as a line piece.
void RayLineClassifier::addArc(const Piece& piece) const {
    if (_arcs == ArcCrossings::estimated && piece.turnsOnce && addArcEstimate(piece)) {
        return;
    }
    const PathSegment& arc = *piece.arc;
    const Offset u = _direction;
    auto toLine = [u](Offset p) { return LinePoint{p.dx * u.dx + p.dy * u.dy, u.dx * p.dy - u.dy * p.dx}; };
    auto toLineVector = toLine;
    auto addCrossing = [this](double along, int sign) {
        pushCrossing(along, sign);
    };
    auto addPiece = [&](LinePoint a, LinePoint b) {
        if (std::abs(a.off) <= kTolerance) {
            pushBoundary(a.along);
        }
        if (std::abs(a.off) <= kTolerance && std::abs(b.off) <= kTolerance) {
            pushInterval(std::min(a.along, b.along), std::max(a.along, b.along));
        }
        const int sign = rayLineCrossingSign(a.off, b.off);
        if (sign == 0) {
            return;
        }
        const double t = -a.off / (b.off - a.off);
        const double at = a.along + (b.along - a.along) * t;
        addCrossing(at, sign);
        pushBoundary(at);
    };
    const LinePoint c = toLine(arc.center());
    const LinePoint au = toLineVector(arc.axisU());
    const LinePoint av = toLineVector(arc.axisV());
    auto at = [&](double t) {
        const double cs = std::cos(t);
        const double sn = std::sin(t);
        return LinePoint{c.along + au.along * cs + av.along * sn, c.off + au.off * cs + av.off * sn};
    };
    const LinePoint from = toLine(arc.from());
    const LinePoint to = toLine(arc.to());
    const double amplitude = std::sqrt(au.off * au.off + av.off * av.off);
    const double sweep = arc.sweepParam();
    if (amplitude == 0.0 || sweep == 0.0) {
        addPiece(from, to);
        return;
    }
    const double phase = std::atan2(av.off, au.off);
    const double t0 = arc.startParam();
    const double t1 = t0 + sweep;
    const double lo = std::min(t0, t1);
    const double hi = std::max(t0, t1);
    double params[68];
    LinePoint points[68];
    int count = 0;
    params[count] = t0;
    points[count++] = from;
    double splits[64];
    // Whether the offset from the line has its largest (rather than smallest) value there.
    bool splitAtTop[64];
    int splitCount = 0;
    const double firstJ = std::floor((lo - phase) / kPi) + 1.0;
    bool atTop = std::fmod(firstJ, 2.0) == 0.0;
    for (double j = firstJ; splitCount < 64; j += 1.0, atTop = !atTop) {
        const double t = phase + j * kPi;
        if (t >= hi) {
            break;
        }
        if (t > lo) {
            splitAtTop[splitCount] = atTop;
            splits[splitCount++] = t;
        }
    }
    if (sweep < 0.0) {
        std::reverse(splits, splits + splitCount);
        std::reverse(splitAtTop, splitAtTop + splitCount);
    }

    // The estimate: at a split the offset is c.off +- amplitude, and at a crossing
    // cos(root) and sin(root) follow from the phase (au.off, av.off) / amplitude and from
    // cos(alpha) = -c.off / amplitude. It is used only where every decision it feeds is clear
    // by a wide margin (no offset near zero at a split, the line not close to a tangent).
    const double cosAlpha = std::clamp(-c.off / amplitude, -1.0, 1.0);
    const double sinAlpha = std::sqrt(std::max(0.0, 1.0 - cosAlpha * cosAlpha));
    const double offScale = std::abs(c.off) + std::abs(au.off) + std::abs(av.off);
    const double alongScale = std::abs(c.along) + std::abs(au.along) + std::abs(av.along);
    bool estimate = _arcs == ArcCrossings::estimated && sinAlpha > 1e-3 && std::abs(t0) < 1e3 &&
                    std::abs(t1) < 1e3;
    for (int i = 0; estimate && i < splitCount; ++i) {
        const double off = splitAtTop[i] ? c.off + amplitude : c.off - amplitude;
        estimate = std::abs(off) > 1e-9 * offScale + 2.0 * kTolerance;
    }
    for (int i = 0; i < splitCount; ++i) {
        params[count] = splits[i];
        points[count++] =
            estimate ? LinePoint{0.0, splitAtTop[i] ? c.off + amplitude : c.off - amplitude} : at(splits[i]);
    }
    params[count] = t1;
    points[count++] = to;

    const double alpha = estimate ? 0.0 : std::acos(std::clamp(-c.off / amplitude, -1.0, 1.0));
    const double cosPhase = au.off / amplitude;
    const double sinPhase = av.off / amplitude;
    for (int i = 0; i + 1 < count; ++i) {
        const LinePoint a = points[i];
        const LinePoint b = points[i + 1];
        if (std::abs(a.off) <= kTolerance) {
            pushBoundary(a.along);
        }
        const int sign = rayLineCrossingSign(a.off, b.off);
        if (sign == 0) {
            continue;
        }
        const double mid = 0.5 * (params[i] + params[i + 1]);
        const double turns = std::floor((mid - phase) / kTwoPi);
        const double rest = mid - phase - turns * kTwoPi;
        double along = 0.0;
        if (estimate) {
            // root = phase + alpha or phase - alpha, up to whole turns.
            const double s = rest < kPi ? sinAlpha : -sinAlpha;
            const double cosRoot = cosPhase * cosAlpha - sinPhase * s;
            const double sinRoot = sinPhase * cosAlpha + cosPhase * s;
            along = c.along + au.along * cosRoot + av.along * sinRoot;
            _estimated.push_back(along);
            _estimateMargin = std::max(_estimateMargin, 1e-9 * (alongScale + 1.0) + 1e-6);
        } else {
            const double root =
                rest < kPi ? phase + alpha + turns * kTwoPi : phase - alpha + (turns + 1.0) * kTwoPi;
            along = at(root).along;
        }
        addCrossing(along, sign);
        pushBoundary(along);
    }
}

bool RayLineClassifier::addArcEstimate(const Piece& piece) const {
    const PathSegment& arc = *piece.arc;
    const Offset u = _direction;
    auto toLine = [u](Offset p) { return LinePoint{p.dx * u.dx + p.dy * u.dy, u.dx * p.dy - u.dy * p.dx}; };
    if (piece.aboutSensor) {
        return addSensorArcEstimate(piece, toLine(arc.from()).off, toLine(arc.to()).off);
    }
    const LinePoint c = toLine(arc.center());
    const LinePoint au = toLine(arc.axisU());
    const LinePoint av = toLine(arc.axisV());
    const double amplitude = std::sqrt(au.off * au.off + av.off * av.off);
    const double sweep = arc.sweepParam();
    const double t0 = arc.startParam();
    if (amplitude == 0.0 || !(std::abs(t0) < 1e3) || !(std::abs(t0 + sweep) < 1e3)) {
        return false;
    }
    // off(t) = c.off + amplitude * cos(t - phase) is zero where t - phase = +-alpha. Both ends and
    // both turning points (where the offset is c.off +- amplitude) must lie clearly off the line,
    // so that the crossings are exactly the roots inside the arc, each where the offset changes
    // sign between its neighbours; a root too close to an end to tell is left to the full way.
    const double offScale = std::abs(c.off) + std::abs(au.off) + std::abs(av.off);
    const double clear = 1e-9 * offScale + 2.0 * kTolerance;
    const LinePoint from = toLine(arc.from());
    const LinePoint to = toLine(arc.to());
    if (!(std::abs(from.off) > clear && std::abs(to.off) > clear && std::abs(c.off + amplitude) > clear &&
          std::abs(c.off - amplitude) > clear)) {
        return false;
    }
    const double cosAlpha = std::clamp(-c.off / amplitude, -1.0, 1.0);
    const double sinAlpha = std::sqrt(std::max(0.0, 1.0 - cosAlpha * cosAlpha));
    if (!(sinAlpha > 1e-3)) {
        return false;
    }
    const double alongScale = std::abs(c.along) + std::abs(au.along) + std::abs(av.along);
    const double cosPhase = au.off / amplitude;
    const double sinPhase = av.off / amplitude;
    const double forward = sweep > 0.0 ? 1.0 : -1.0;
    double alongs[2];
    int signs[2];
    int found = 0;
    for (const double s : {sinAlpha, -sinAlpha}) {
        const double cosRoot = cosPhase * cosAlpha - sinPhase * s;
        const double sinRoot = sinPhase * cosAlpha + cosPhase * s;
        const std::optional<double> turned = rootTurn(piece, forward, cosRoot, sinRoot);
        if (!turned) {
            return false;
        }
        if (*turned < piece.turnPseudoAngle) {
            alongs[found] = c.along + au.along * cosRoot + av.along * sinRoot;
            // At t - phase = +alpha the offset falls as t grows, at -alpha it rises.
            signs[found] = (s > 0.0 ? -1 : 1) * static_cast<int>(forward);
            ++found;
        }
    }
    pushEstimates(alongs, signs, found, alongScale);
    return true;
}

// The roots of a circle about the sensor lie in the directions -u (t - phase = +alpha) and +u
// (t - phase = -alpha) at along -radius and +radius; otherwise as addArcEstimate.
bool RayLineClassifier::addSensorArcEstimate(const Piece& piece, double fromOff, double toOff) const {
    const Offset u = _direction;
    const double r = piece.radius;
    const PathSegment& arc = *piece.arc;
    const double t0 = arc.startParam();
    const double sweep = arc.sweepParam();
    const double alongScale = r * (std::abs(u.dx) + std::abs(u.dy));
    const double offScale = r * (std::abs(u.dy) + std::abs(u.dx));
    const double clear = 1e-9 * offScale + 2.0 * kTolerance;
    if (!(std::abs(t0) < 1e3) || !(std::abs(t0 + sweep) < 1e3) || !(std::abs(fromOff) > clear) ||
        !(std::abs(toOff) > clear) || !(r > clear)) {
        return false;
    }
    const double forward = sweep > 0.0 ? 1.0 : -1.0;
    double alongs[2];
    int signs[2];
    int found = 0;
    for (const double toward : {-1.0, 1.0}) {
        const double cosRoot = toward * u.dx;
        const double sinRoot = toward * u.dy;
        const std::optional<double> turned = rootTurn(piece, forward, cosRoot, sinRoot);
        if (!turned) {
            return false;
        }
        if (*turned < piece.turnPseudoAngle) {
            alongs[found] = toward * r;
            signs[found] = (toward < 0.0 ? -1 : 1) * static_cast<int>(forward);
            ++found;
        }
    }
    pushEstimates(alongs, signs, found, alongScale);
    return true;
}

// How far a root in the direction (cosRoot, sinRoot) lies from the arc's start, turning the way
// the arc turns; none when it lies too close to either end to tell.
[[gnu::always_inline]] inline std::optional<double> RayLineClassifier::rootTurn(const Piece& piece, double forward,
                                                                                double cosRoot, double sinRoot) {
    constexpr double kAngleMargin = 1e-6;
    const Offset e = piece.startDirection;
    const double turned =
        rayLinePseudoAngle(forward * (e.dx * sinRoot - e.dy * cosRoot), e.dx * cosRoot + e.dy * sinRoot);
    if (!(turned > kAngleMargin && turned < 4.0 - kAngleMargin &&
          std::abs(turned - piece.turnPseudoAngle) > kAngleMargin)) {
        return std::nullopt;
    }
    return turned;
}

// The estimated crossings of an arc, each also a boundary that a tested point must keep clear of.
[[gnu::always_inline]] inline void RayLineClassifier::pushEstimates(const double* alongs, const int* signs, int found,
                                                                    double alongScale) const {
    for (int i = 0; i < found; ++i) {
        _estimated.push_back(alongs[i]);
        _estimateMargin = std::max(_estimateMargin, 1e-9 * (alongScale + 1.0) + 1e-6);
        pushCrossing(alongs[i], signs[i]);
        pushBoundary(alongs[i]);
    }
}

}  // namespace qor
