#!/usr/bin/python3
"""Runs the installed Orca with its debug log written a line at a time, so that the log on disk is
whole at any moment: Orca's own log is buffered, and a screen reader that has to be killed on
the way out would lose its last and most telling lines.

Usage: orca_run.py ORCA DEBUG_FILE [ORCA_ARGUMENTS...]"""
import builtins
import os
import runpy
import sys

orca, debug_file = sys.argv[1], os.path.abspath(sys.argv[2])
plain_open = builtins.open


def line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
    if isinstance(file, str) and os.path.abspath(file) == debug_file and "w" in mode:
        buffering = 1
    return plain_open(file, mode, buffering, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = [orca, "--debug-file=" + debug_file] + sys.argv[3:]
runpy.run_path(orca, run_name="__main__")
