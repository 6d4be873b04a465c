# Sourced by the build scripts (scripts/test, scripts/demo, fuzz/run.sh,
# .ci/run) from the top of the tree: the compiler cache's settings, so that
# every machine caches the same way, and the one way the trees are configured.

# Paths inside the tree reach the compiler cache relative, and the working
# directory is left out of the key, so clones and build trees share objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
# Objects compiled against a precompiled header are cached too: the header is
# made during the build, so its time stamps say nothing.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}

# korval_configure <build dir> <cmake options...>: configures the tree, with
# Ninja for a new one when it is installed; the log goes to <dir>.configure.log
# and is shown only when configuring fails.
korval_configure() {
  local dir=$1
  shift
  local generator=()
  if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja > /dev/null; then
    generator=(-G Ninja)
  fi
  cmake -S . -B "$dir" "${generator[@]}" "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
}

# korval_cache_counts: "<hits> <misses>" of the compiler cache so far (empty
# without ccache); the scripts print the difference over a step.
korval_cache_counts() {
  command -v ccache > /dev/null || return 0
  ccache --print-stats 2> /dev/null | awk '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
    $1 == "cache_miss" { misses += $2 }
    END { print hits + 0, misses + 0 }'
}

# korval_cache_report <label> <counts before>: the hit rate since then.
korval_cache_report() {
  local label=$1 before=$2 after
  after=$(korval_cache_counts)
  [ -n "$before" ] && [ -n "$after" ] || return 0
  set -- $before $after
  local hits=$(( $3 - $1 )) misses=$(( $4 - $2 ))
  local total=$(( hits + misses ))
  if [ "$total" -gt 0 ]; then
    echo "ccache     $label: $hits of $total compilations from the cache ($(( 100 * hits / total )) %)"
  else
    echo "ccache     $label: no compilations"
  fi
}
