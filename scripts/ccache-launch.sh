#!/bin/sh
# Compiler launcher of the presets: ccache with paths taken relative to the
# project root and the working folder left out of the hash, so a clone in
# another folder (a CI checkout, a second worktree) is served from the same
# cache. The precompiled headers need two relaxed checks: ccache cannot see
# which macros a source defines before the precompiled header, nor whether a
# header inside it uses __TIME__ or __DATE__ (none of ours do).
root=$(cd "$(dirname "$0")/.." && pwd -P)
CCACHE_BASEDIR=$root
CCACHE_NOHASHDIR=true
CCACHE_SLOPPINESS=pch_defines,time_macros
# On a miss ccache would run the preprocessor over the source first to key the
# result (5 to 8 % more processor time on every compile of a cold build); the
# dependency file the build asks of the compiler anyway tells it the same.
CCACHE_DEPEND=true
export CCACHE_BASEDIR CCACHE_NOHASHDIR CCACHE_SLOPPINESS CCACHE_DEPEND
exec ccache "$@"
