Db 'é'
NOP
