"""Incremental dynamic analysis on a Dask cluster."""
