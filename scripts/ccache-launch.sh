#!/bin/sh
# Compiler launcher of the presets: ccache with paths taken relative to the
# project root and the working folder left out of the hash, so a clone in
# another folder (a CI checkout, a second worktree) is served from the same
# cache.
root=$(cd "$(dirname "$0")/.." && pwd -P)
CCACHE_BASEDIR=$root
CCACHE_NOHASHDIR=true
export CCACHE_BASEDIR CCACHE_NOHASHDIR
exec ccache "$@"
