# Type stubs of kelvora.dask.
from typing import Any, Iterable, Union

from . import Building, Option, PathLike, Record, Result

def ida(
    client: Any,
    building: Building,
    suite_path_or_records: Union[PathLike, Iterable[Record]],
    im_levels: Union[str, tuple[float, float, float]],
    **options: Option,
) -> Result: ...
